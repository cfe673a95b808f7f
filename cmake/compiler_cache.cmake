# Compiles go through ccache when it is installed. Its settings travel with each compile (in
# the environment of the launcher), so that a fresh machine needs no ccache configuration of
# its own, and they let a clone in another folder reuse what an earlier clone compiled:
#  - base_dir: the paths under this source folder (the clone's files and its build folders)
#    are hashed relative to the build folder, so the clone's location drops out of the key;
#  - -fdebug-prefix-map: the debug information names this folder "." instead of its absolute
#    path, so that an object compiled in one clone is right in another (and ccache leaves
#    the working folder out of the key);
#  - sloppiness: what ccache may overlook: the time macros, and the times of the headers
#    generated just before a compile (the windows' forms and moc files).
# A launcher given on the command line (-DCMAKE_CXX_COMPILER_LAUNCHER=...) is kept as it is.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      "CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime"
      ${CCACHE_PROGRAM})
  add_compile_options("-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.")
endif()
