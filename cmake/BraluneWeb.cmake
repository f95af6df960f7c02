# The browser build (WebAssembly, with the Qt that scripts/web/build-qt made).

# Off only to measure what Asyncify costs: boxes then return at once and a
# launch freezes the page until it ends.
option(BRALUNE_WEB_ASYNCIFY "Link the page with Asyncify (boxes that wait, launches that let the page run)" ON)
if(BRALUNE_WEB_ASYNCIFY)
  add_compile_definitions(BRALUNE_ASYNCIFY)
endif()

# The drift's portable kernel in WebAssembly's 128-bit vectors.
add_compile_options(-msimd128)
# A pupil's typing reaches the windows as exceptions caught there (a field
# that is not a number): Qt for WebAssembly, built without them, turns their
# catching off for every program; this one catches them.
get_target_property(bralune_qt_link_options Qt6::Platform INTERFACE_LINK_OPTIONS)
list(TRANSFORM bralune_qt_link_options REPLACE "DISABLE_EXCEPTION_CATCHING=1" "DISABLE_EXCEPTION_CATCHING=0")
set_target_properties(Qt6::Platform PROPERTIES INTERFACE_LINK_OPTIONS "${bralune_qt_link_options}")
add_compile_options(-fexceptions)
