// The window program's entry point: the main window and its event loop.
#include "ui/window_road.h"

int main(int argc, char** argv) {
  return quillmate::RunWindowRoad(argc, argv);
}
