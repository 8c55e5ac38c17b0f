# Builds one MSI package (cmake -P, from the msi target of
# WindowsInstaller.cmake): the files go, stripped where they are programs,
# into a stage folder under the names they are installed by, wixl turns
# the WiX source into the package there, and msibuild adds what wixl has
# no element for.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${FILES} DESTINATION ${STAGE})
# Notepad opens a .txt file on a double click.
file(COPY_FILE ${LICENSE} ${STAGE}/LICENSE.txt)
file(GLOB programs ${STAGE}/*.exe)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${STRIP} ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(REMOVE ${OUTPUT})
execute_process(COMMAND ${WIXL} -a ${ARCH} -D Version=${VERSION} -D Win64=${WIN64} -o ${OUTPUT} ${SOURCE}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)

# The install folder goes last on the system PATH, so that no program of
# the same name elsewhere changes its meaning, and leaves it with the
# programs' component ("=-*": set on install, removed on removal, the
# system's variable; "[~];" keeps what is there before it). wixl knows no
# Environment element, and its sequence runs no action for the table.
execute_process(COMMAND ${MSIBUILD} ${OUTPUT}
  -q "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)"
  -q "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('PATH', '=-*PATH', '[~];[INSTALLDIR]', 'Programs')"
  -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
  -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
  COMMAND_ERROR_IS_FATAL ANY)
