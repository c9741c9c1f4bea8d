# dunmere_man_page(NAME): the manual page docs/man/NAME.1.in with the version
# and date filled in (build/man/NAME.1), installed compressed as Debian
# installs it (gzip -n: no name or time inside, so builds repeat bit for bit).
function(dunmere_man_page name)
  find_program(GZIP gzip REQUIRED)
  set(page ${PROJECT_BINARY_DIR}/man/${name}.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${name}.1.in ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${GZIP} -9 -n -c ${page} > ${page}.gz
    DEPENDS ${page})
  add_custom_target(${name}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
