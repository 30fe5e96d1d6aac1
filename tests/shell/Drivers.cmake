# ---- test_shell: program folders with the driver loader, one with a driver, one without ------
if(TARGET test_shell)
  set(velix_shell_hw_src ${CMAKE_SOURCE_DIR}/blocks/coupling/hardware/drivers)
  function(velix_shell_hw_library target output dir source)
    add_library(${target} MODULE ${source})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${output}
      C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF C_VISIBILITY_PRESET hidden
      LIBRARY_OUTPUT_DIRECTORY ${dir})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/include)
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
    add_dependencies(test_shell ${target})
  endfunction()
  set(with_driver ${CMAKE_CURRENT_BINARY_DIR}/shell-program)
  set(without_driver ${CMAKE_CURRENT_BINARY_DIR}/shell-program-nodriver)
  velix_shell_hw_library(velix_shell_hwloader HWLoader ${with_driver} ${velix_shell_hw_src}/HWLoader.c)
  velix_shell_hw_library(velix_shell_simio SIMIO ${with_driver}/drv ${velix_shell_hw_src}/SIMIO.c)
  velix_shell_hw_library(velix_shell_hwloader_alone HWLoader ${without_driver} ${velix_shell_hw_src}/HWLoader.c)
  if(TARGET test_shell_ui)  # the driver window reads the same folders
    add_dependencies(test_shell_ui test_shell)
  endif()
endif()
