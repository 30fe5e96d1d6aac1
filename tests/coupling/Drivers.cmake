# ---- test_coupling: a program folder of its own with the loader and the test drivers --------
if(TARGET test_coupling)
  set(velix_hw_test_dir ${CMAKE_CURRENT_BINARY_DIR}/coupling-program)
  function(velix_hw_test_library target output dir source)
    add_library(${target} MODULE ${source})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${output}
      C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF C_VISIBILITY_PRESET hidden
      LIBRARY_OUTPUT_DIRECTORY ${dir})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/include)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
    add_dependencies(test_coupling ${target})
  endfunction()
  set(hw_src ${CMAKE_SOURCE_DIR}/blocks/coupling/hardware/drivers)
  velix_hw_test_library(velix_test_hwloader HWLoader ${velix_hw_test_dir} ${hw_src}/HWLoader.c)
  velix_hw_test_library(velix_test_simio SIMIO ${velix_hw_test_dir}/drv ${hw_src}/SIMIO.c)
  velix_hw_test_library(velix_test_hwrec HWREC ${velix_hw_test_dir}/drv ${CMAKE_CURRENT_SOURCE_DIR}/coupling/drivers/hwrec.c)
  velix_hw_test_library(velix_test_hwno18 XNO18 ${velix_hw_test_dir}/drv ${CMAKE_CURRENT_SOURCE_DIR}/coupling/drivers/hwrec.c)
  target_compile_definitions(velix_test_hwno18 PRIVATE HWREC_WITHOUT_ENTRY_18)
endif()

# ---- the model-library stand-in under the three library names, in the same program folder ---
if(TARGET test_coupling)
  velix_hw_test_library(velix_test_mlstub_alaska KXALASKA ${velix_hw_test_dir} ${CMAKE_CURRENT_SOURCE_DIR}/coupling/modellib/mlstub.c)
  velix_hw_test_library(velix_test_mlstub_nm KXNM32 ${velix_hw_test_dir} ${CMAKE_CURRENT_SOURCE_DIR}/coupling/modellib/mlstub.c)
  target_compile_definitions(velix_test_mlstub_nm PRIVATE STUB_NEURAL)
  velix_hw_test_library(velix_test_mlstub_ft FTRKNTRX ${velix_hw_test_dir} ${CMAKE_CURRENT_SOURCE_DIR}/coupling/modellib/mlstub.c)
  # A program folder whose ALASKA library is marked as under development.
  velix_hw_test_library(velix_test_mlstub_dev KXALASKA ${velix_hw_test_dir}/dev ${CMAKE_CURRENT_SOURCE_DIR}/coupling/modellib/mlstub.c)
  target_compile_definitions(velix_test_mlstub_dev PRIVATE STUB_DEVELOPMENT)
endif()

if(TARGET test_coupling_ui)
  add_dependencies(test_coupling_ui test_coupling)
endif()

# The hardware example runs the program itself.
if(TARGET test_coupling)
  add_dependencies(test_coupling RTVelix)
endif()
