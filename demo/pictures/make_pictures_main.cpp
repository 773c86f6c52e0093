// ludramek-demo-pictures FOLDER: writes the demonstration pictures.
#include "demo/pictures/demo_pictures.h"
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ludramek-demo-pictures FOLDER\n";
        return 2;
    }
    // Drawing needs fonts but no screen.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    auto failed = ludramek::demo::writeDemoPictures(argv[1]);
    for (const auto& f : failed) std::cerr << "could not write " << f << "\n";
    return failed.empty() ? 0 : 1;
}
