# What `cmake --install` puts in place. The program finds its files at ../share/dotloom from where it runs.
install(TARGETS dotloom RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data ${CMAKE_BINARY_DIR}/content DESTINATION share/dotloom)
install(FILES packaging/dotloom.desktop DESTINATION share/applications)
install(FILES packaging/dotloom.svg DESTINATION share/icons/hicolor/scalable/apps)
