# A build optimised by a profile of the program's own runs (GCC, native
# builds only). A training copy of this tree, instrumented, is built in a
# tree of its own, runs on generated settings files, and the counts it leaves
# steer the optimisation of orvcore and orvexport here: which branches and
# calls are hot, how code is laid out and inlined. The arithmetic is all
# integer and exact, so the profile changes speed, never a byte.
#
# The two trees hold their objects at the same relative paths; with each
# tree's own path taken off, the profile files of the one are the ones the
# other looks for.

if(ORV_PROFILE_GENERATE)
  add_compile_options(-fprofile-generate=${ORV_PROFILE_GENERATE} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                      -fprofile-update=single)
  add_link_options(-fprofile-generate=${ORV_PROFILE_GENERATE})
  return()
endif()
if(NOT ORV_PGO)
  return()
endif()
# On Windows the separator of the values comes from the user's settings,
# which the training runs cannot set.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CROSSCOMPILING OR WIN32 OR ORV_SANITIZE OR ORV_FUZZ)
  message(STATUS "Profile-guided build: only for native GCC builds off Windows, without sanitizers; built without")
  return()
endif()

include(ExternalProject)
set(ORV_TRAINING_DIR ${CMAKE_BINARY_DIR}/profile-training)
set(ORV_PROFILE_DIR ${CMAKE_BINARY_DIR}/profile)
set(ORV_PROFILE_STAMP ${ORV_PROFILE_DIR}/trained)
set(ORV_TRAINEE ${ORV_TRAINING_DIR}/src/orvexport${CMAKE_EXECUTABLE_SUFFIX})

# The same compiler and flags as here, or the profile would not fit the code.
string(TOUPPER "${CMAKE_BUILD_TYPE}" ORV_BUILD_TYPE)
ExternalProject_Add(orv_training_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${ORV_TRAINING_DIR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
    -DCMAKE_CXX_FLAGS_${ORV_BUILD_TYPE}=${CMAKE_CXX_FLAGS_${ORV_BUILD_TYPE}}
    -DCMAKE_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}
    -DORV_TESTS=OFF
    -DORV_PGO=OFF
    -DORV_PROFILE_GENERATE=${ORV_PROFILE_DIR}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ORV_TRAINEE}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD OFF)

add_custom_command(
  OUTPUT ${ORV_PROFILE_STAMP}
  COMMAND ${CMAKE_COMMAND} -DTRAINEE=${ORV_TRAINEE} -DPROFILE_DIR=${ORV_PROFILE_DIR}
          -DWORK_DIR=${ORV_TRAINING_DIR}/runs -DMAKE_SETTINGS=${PROJECT_SOURCE_DIR}/bench/make_settings.sh
          -DSTAMP=${ORV_PROFILE_STAMP} -P ${PROJECT_SOURCE_DIR}/cmake/TrainProfile.cmake
  DEPENDS ${ORV_TRAINEE} ${PROJECT_SOURCE_DIR}/cmake/TrainProfile.cmake ${PROJECT_SOURCE_DIR}/bench/make_settings.sh
  COMMENT "Training the profile of orvexport"
  VERBATIM)
add_custom_target(orv_profile DEPENDS ${ORV_PROFILE_STAMP})
add_dependencies(orv_profile orv_training_build)

# Guides the objects of the given targets by the profile; every one of them
# is compiled again after each training, so that a build is the same as a
# clean one. Objects of orvcore that only orvcheck links (its console
# switches) are never run by the training and have no profile; GCC's
# warning about them says nothing, as the training itself checks that each
# object orvexport links left its profile (TrainProfile.cmake).
function(orv_use_profile)
  foreach(target IN LISTS ARGN)
    add_dependencies(${target} orv_profile)
    target_compile_options(${target} PRIVATE -fprofile-use=${ORV_PROFILE_DIR} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                                             -fprofile-partial-training -Wno-missing-profile)
    get_target_property(sources ${target} SOURCES)
    set_property(SOURCE ${sources} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} APPEND PROPERTY OBJECT_DEPENDS ${ORV_PROFILE_STAMP})
  endforeach()
endfunction()
