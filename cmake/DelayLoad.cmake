# Delay-loaded imports for system DLLs that are not on the loader's KnownDLLs
# list. A DLL imported the ordinary way is resolved by the loader before any
# of our code runs, searching the executable's own folder first, so an
# elevated installer started from a Downloads folder would load a DLL planted
# beside it. Delay-loaded, the DLL is loaded on first use through LoadLibrary,
# after the program entry has restricted the search to System32.
#
# lumivane_delay_import(<dll>) defines the imported target delay::<dll>,
# an import library built by dlltool from the toolchain's ordinary one.
function(lumivane_delay_import dll)
  if(TARGET delay::${dll})
    return()
  endif()
  find_file(_implib lib${dll}.a PATHS ${CMAKE_FIND_ROOT_PATH}/lib NO_DEFAULT_PATH NO_CACHE REQUIRED)
  set(outdir ${CMAKE_BINARY_DIR}/delayimp)
  file(MAKE_DIRECTORY ${outdir})
  set(def ${outdir}/${dll}.def)
  set(lib ${outdir}/lib${dll}_delay.a)
  if(NOT EXISTS ${lib} OR ${_implib} IS_NEWER_THAN ${lib})
    execute_process(COMMAND ${CMAKE_NM} ${_implib} OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "nm failed on ${_implib}")
    endif()
    # 64-bit import symbols are __imp_Name; 32-bit ones carry the extra
    # leading underscore of the C ABI and, for stdcall, the @N suffix that
    # dlltool -k strips from the imported name.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(re " I __imp__([A-Za-z0-9_@?$]+)")
      set(kill -k)
    else()
      set(re " I __imp_([A-Za-z0-9_@?$]+)")
      set(kill)
    endif()
    string(REGEX MATCHALL "${re}" matches "${syms}")
    set(body "LIBRARY ${dll}.dll\nEXPORTS\n")
    foreach(m IN LISTS matches)
      string(REGEX REPLACE "${re}" "\\1" name "${m}")
      string(APPEND body "  ${name}\n")
    endforeach()
    file(WRITE ${def} "${body}")
    execute_process(
      COMMAND ${CMAKE_DLLTOOL} ${kill} --input-def ${def} --output-delaylib ${lib} --dllname ${dll}.dll
      RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "dlltool failed for ${dll}: ${err}")
    endif()
  endif()
  add_library(delay::${dll} STATIC IMPORTED GLOBAL)
  set_target_properties(delay::${dll} PROPERTIES IMPORTED_LOCATION ${lib})
  # __delayLoadHelper2 lives in the toolchain's delayimp library.
  set_property(TARGET delay::${dll} APPEND PROPERTY INTERFACE_LINK_LIBRARIES delayimp)
endfunction()

# The system DLLs the program uses that Windows does not treat as KnownDLLs,
# and the GUI and COM DLLs that are KnownDLLs on Windows but whose Wine
# builtins import non-known DLLs (Wine's user32 imports version.dll): loaded
# before the program runs, those would pull a planted copy from its folder.
# Only kernel32, msvcrt, advapi32 and ws2_32 remain ordinary imports.
set(LUMIVANE_DELAYED_DLLS version gdiplus comctl32 crypt32 bcrypt iphlpapi msimg32 uxtheme dwmapi oleacc
    user32 gdi32 shell32 ole32 oleaut32 shlwapi comdlg32 imm32 winmm)
string(REPLACE ";" "|" LUMIVANE_DELAYED_DLLS_REGEX "${LUMIVANE_DELAYED_DLLS}")
add_library(lumivane_system_dlls INTERFACE)
foreach(dll IN LISTS LUMIVANE_DELAYED_DLLS)
  lumivane_delay_import(${dll})
  target_link_libraries(lumivane_system_dlls INTERFACE delay::${dll})
endforeach()
