# Writes the simulation identity's source: a digest of every file that decides a run (the
# simulation's code, the track and cars files, the maths and Box2D's Debian sources), named by
# their path from the source tree, so every build of one tree, the desktop's and the browser's,
# names the same simulation.
#   cmake -DLIST=files.txt -DROOT=source-dir -DTEMPLATE=in -DOUTPUT=out -P simulation_identity.cmake
file(STRINGS ${LIST} files)
list(SORT files)
set(manifest "")
foreach(f ${files})
  if(IS_ABSOLUTE ${f})
    # Outside the tree (the cached Debian sources): named by the file alone.
    get_filename_component(name ${f} NAME)
  else()
    set(name ${f})
    set(f ${ROOT}/${f})
  endif()
  file(SHA256 ${f} digest)
  string(APPEND manifest "${name} ${digest}\n")
endforeach()
string(SHA256 whole "${manifest}")
string(SUBSTRING ${whole} 0 16 velmaro_simulation_digest)
configure_file(${TEMPLATE} ${OUTPUT}.new @ONLY)
# Rewritten only when it changes, so an unchanged identity rebuilds nothing.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
