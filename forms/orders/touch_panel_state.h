// The touch panel's state while the order screen is open: the view shown,
// what the 20 group buttons stand for, and the list of up to 100 products or
// side dishes that the panel shows 20 to a page.
#pragma once
#include <array>
#include <string>

namespace ludramek {

struct TouchPanel {
    static constexpr int kButtons = 20;
    static constexpr int kEntries = 100;
    static constexpr int kPages = 5;

    enum class Mode { Groups, Products, SideDishes };   // MODO-PANEL: GRUPO, PRODUCTO, CONTORNO
    Mode mode = Mode::Groups;
    bool stay = false;            // MODO-SALIDA "QUEDARSE": a product press keeps the product view

    // Per group button: the group code (GRUPO-BOTON, blank when the button has
    // no group) and its GRUPOS.QUEDARSE (QUEDARSE-BOTON).
    std::array<std::string, kButtons> groupCode{};
    std::array<bool, kButtons> groupStays{};

    // The list (PRODUCTO-POSICION, TEXTO-POSICION, IMAGEN-POSICION), as
    // stored: codes of 20, texts of 50, picture names of 80 characters;
    // `entries` of them are filled.
    struct Entry {
        std::string code, text, picture;
    };
    std::array<Entry, kEntries> list{};
    int entries = 0;
    int page = 1;                 // PAGINA-PANEL
    int pages = 1;                // PAGINAS-PANEL: pages that hold entries (at least one)

    int sideDishesWanted = 0;     // CONTORNOS-POR-ESCOGER
    int sideDishesPicked = 0;     // CONTORNOS-ESCOGIDOS
};

} // namespace ludramek
