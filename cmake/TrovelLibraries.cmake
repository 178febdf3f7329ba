# Helpers for the libraries of the tree: the stand-ins for the closed libraries
# under platform/ and the layers of the application under src/.

# trovel_platform_library(<name> [PUBLIC <library>...] [PRIVATE <library>...])
#
# One of our stand-ins for a closed library: a static library of the C and C++ sources
# of the calling folder, whose headers are found by bare name ("hv_device.h"), linking
# what it lists: PUBLIC what its headers need as well, PRIVATE what only its sources use.
# While the folder holds no sources yet it is an interface library, so that its users
# configure and link all the same.
function(trovel_platform_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${TROVEL_WARNINGS})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${arg_PUBLIC})
  endif()
endfunction()

# trovel_layer_includes(<folder> <path>...)
#
# Makes <folder> an include root that holds only the given paths of src/ (folders or
# single files, relative to src/), as symbolic links, so that a layer compiled against
# it finds "data/app_data.h" but not the headers of the layers above it.
function(trovel_layer_includes folder)
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${folder}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${path} ${folder}/${path} SYMBOLIC)
  endforeach()
endfunction()
