#include "app/picture_path.h"

#include "app/testing/headless_env.h"

#include <gtest/gtest.h>

using namespace ludramek;

namespace {

struct PictureCase {
    const char* folder;     // CARPETA-IMAGENES as the start form copied it
    const char* fileName;   // what the form writes
    const char* picture;    // what the control gets ("" none)
};

} // namespace

// A picture name is written after the folder, 12 characters wide, and the
// path it makes is shown only when it stays inside the installation.
TEST(CampoPicture, FollowsTheFolderAndStaysInsideTheInstallation) {
    const PictureCase cases[] = {
        {"IMAGENES\\", "LOGO256.BMP", "IMAGENES\\LOGO256.BMP"},
        {"C:\\MIS FOTOS\\", "BUSCAR.BMP", "C:\\MIS FOTOS\\BUSCAR.BMP"},
        {"", "FONDO.BMP", "FONDO.BMP"},
        {"IMAGENES\\", "UNNOMBRELARGO.BMP", "IMAGENES\\UNNOMBRELARG"},   // first 12 characters
        {"IMAGENES\\", "..\\..\\..\\x", ""},
        {"..\\..\\etc\\", "passwd", ""},
        {"C:\\..\\..\\", "x.bmp", ""},
    };
    for (const PictureCase& k : cases) {
        SCOPED_TRACE(k.folder + std::string(" + ") + k.fileName);
        testenv::Env env;
        env.session.campo = k.folder;
        env.session.tamanoCampo = int(std::string_view(k.folder).size()) + 1;
        EXPECT_EQ(campoPicture(env.rt, k.fileName), k.picture);
    }
}

TEST(CampoPicture, CampoKeepsTheLastNameWritten) {
    testenv::Env env;
    env.session.campo = "IMAGENES\\";
    env.session.tamanoCampo = 10;
    EXPECT_EQ(campoPicture(env.rt, "FONDOGRANDE.BMP"), "IMAGENES\\FONDOGRANDE.");
    EXPECT_EQ(campoPicture(env.rt, "SALIRP.BMP"), "IMAGENES\\SALIRP.BMP");
    EXPECT_EQ(env.session.campo.view().substr(0, 21), "IMAGENES\\SALIRP.BMP  ");
}
