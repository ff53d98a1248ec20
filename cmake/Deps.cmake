# The static third-party libraries built by scripts/build-deps.sh, one prefix
# per target. LUMIVANE_DEPS_PREFIX defaults to the script's "current" link for
# this target.
if(NOT LUMIVANE_DEPS_PREFIX)
  if(DEFINED ENV{LUMIVANE_DEPS_CACHE})
    set(_cache $ENV{LUMIVANE_DEPS_CACHE})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_cache $ENV{XDG_CACHE_HOME}/lumivane-deps)
  else()
    set(_cache $ENV{HOME}/.cache/lumivane-deps)
  endif()
  set(LUMIVANE_DEPS_PREFIX ${_cache}/current/${LUMIVANE_TRIPLET} CACHE PATH
      "Install prefix of the static dependencies for this target")
endif()
if(NOT EXISTS ${LUMIVANE_DEPS_PREFIX}/lib/libcurl.a)
  message(FATAL_ERROR "No dependencies in ${LUMIVANE_DEPS_PREFIX}; run scripts/build-deps.sh ${LUMIVANE_TRIPLET}")
endif()

set(_p ${LUMIVANE_DEPS_PREFIX})
file(GLOB _cares ${_p}/lib/libcares*.a)
list(GET _cares 0 _cares)

add_library(deps_zlib STATIC IMPORTED GLOBAL)
set_target_properties(deps_zlib PROPERTIES IMPORTED_LOCATION ${_p}/lib/libz.a
  INTERFACE_INCLUDE_DIRECTORIES ${_p}/include)

add_library(deps::minizip STATIC IMPORTED GLOBAL)
set_target_properties(deps::minizip PROPERTIES IMPORTED_LOCATION ${_p}/lib/libminizip.a
  INTERFACE_INCLUDE_DIRECTORIES ${_p}/include/minizip
  INTERFACE_LINK_LIBRARIES deps_zlib)

add_library(deps_crypto STATIC IMPORTED GLOBAL)
set_target_properties(deps_crypto PROPERTIES IMPORTED_LOCATION ${_p}/lib/libcrypto.a
  INTERFACE_LINK_LIBRARIES "ws2_32;delay::crypt32;delay::bcrypt;advapi32;delay::user32;delay::gdi32")
add_library(deps_ssl STATIC IMPORTED GLOBAL)
set_target_properties(deps_ssl PROPERTIES IMPORTED_LOCATION ${_p}/lib/libssl.a
  INTERFACE_LINK_LIBRARIES deps_crypto)
add_library(deps_cares STATIC IMPORTED GLOBAL)
set_target_properties(deps_cares PROPERTIES IMPORTED_LOCATION ${_cares}
  INTERFACE_COMPILE_DEFINITIONS CARES_STATICLIB
  INTERFACE_LINK_LIBRARIES "ws2_32;advapi32;delay::iphlpapi")

add_library(deps::curl STATIC IMPORTED GLOBAL)
set_target_properties(deps::curl PROPERTIES IMPORTED_LOCATION ${_p}/lib/libcurl.a
  INTERFACE_INCLUDE_DIRECTORIES ${_p}/include
  INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
  INTERFACE_LINK_LIBRARIES "deps_cares;deps_ssl;deps_crypto;deps_zlib;ws2_32;delay::crypt32;delay::bcrypt;delay::iphlpapi;advapi32")
