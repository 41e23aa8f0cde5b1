# Box2D from Debian's source (cmake/debian_sources.cmake), its trigonometry the simulation's.
set(box2d ${velmaro_sources}/box2d)
file(GLOB_RECURSE box2d_srcs ${box2d}/src/*.cpp)
add_library(velmaro_box2d STATIC ${box2d_srcs})
target_include_directories(velmaro_box2d SYSTEM PUBLIC ${box2d}/include)
target_include_directories(velmaro_box2d PRIVATE ${box2d}/src)
target_compile_options(velmaro_box2d PRIVATE ${velmaro_third_party_flags})
# Every source that includes Box2D's headers reads the same inline functions.
target_compile_options(velmaro_box2d PUBLIC -include ${CMAKE_SOURCE_DIR}/maths/box2d_maths.h)
target_link_libraries(velmaro_box2d PUBLIC velmaro_maths)
add_library(box2d::box2d ALIAS velmaro_box2d)
