// The image coders the engine reads atlases and writes screenshots with. The
// desktop links Debian's compiled stb; for WebAssembly it is compiled here,
// from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>
