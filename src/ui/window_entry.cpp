// The window program's entry point: the main window and its event loop.
#include "bitmap/palm_palette.h"
#include "ui/window_road.h"

int main(int argc, char** argv) {
  quillmate::LoadPalmPalette();  // the window draws and matches colours with it
  return quillmate::RunWindowRoad(argc, argv);
}
