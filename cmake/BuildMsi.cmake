# Builds one MSI package (cmake -P, from the msi target of
# WindowsInstaller.cmake): the files go, stripped where they are programs,
# into a stage folder under the names they are installed by, wixl turns
# the WiX source into the package there, and msibuild adds what wixl has
# no element for.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${FILES} DESTINATION ${STAGE})
file(GLOB programs ${STAGE}/*.exe)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${STRIP} ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(REMOVE ${OUTPUT})
execute_process(COMMAND ${WIXL} -a ${ARCH} -D Version=${VERSION} -D Win64=${WIN64} -o ${OUTPUT} ${SOURCE}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)

# The install folder goes last on the system PATH, so that no program of
# the same name elsewhere changes its meaning, and comes off it again on
# removal, through the installer's own step wix/path_entry.cpp (in the
# Binary table, run from there): Windows Installer's Environment table
# leaves the value changed after the removal under Wine, and appends to a
# value that is empty or ends in ';' as if it were not. Each step runs
# deferred, as the system (types 3074 and, continuing on failure, 3138);
# a failed install takes the folder off again on its rollback (3394).
execute_process(COMMAND ${MSIBUILD} ${OUTPUT}
  -q [[INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('AddToPath', 3074, 'PathEntry', 'add [INSTALLDIR]')]]
  -q [[INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('TakeOffPathOnRollback', 3394, 'PathEntry', 'remove [INSTALLDIR]')]]
  -q [[INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('TakeOffPath', 3138, 'PathEntry', 'remove [INSTALLDIR]')]]
  -q [[INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('TakeOffPath', 'REMOVE~="ALL"', 3400)]]
  -q [[INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('TakeOffPathOnRollback', 'NOT REMOVE~="ALL"', 5190)]]
  -q [[INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('AddToPath', 'NOT REMOVE~="ALL"', 5200)]]
  COMMAND_ERROR_IS_FATAL ANY)
