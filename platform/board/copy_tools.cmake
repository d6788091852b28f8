foreach(name ${NAMES})
  file(COPY_FILE ${SOURCE} ${DEST}/${name}.exe)
endforeach()
