// A small installation for the start form and the authorization tests: the
// company, a VAT period, cash box 01 and user "ANA" (key 1234), with stand-ins
// for the working screens the log-in opens.
#pragma once
#include "app/session.h"
#include "data/layouts/login.h"
#include "data/testing/store.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ludramek::accesstest {

inline const char* kInstallation = R"({
  "EMPRESAS": [{"CODIGO": "1", "NOMBRE": "RESTAURANTE DE PRUEBA", "CARPETA-IMAGENES": "C:\\IMG\\"}],
  "TASASIVA": [{"DESDE": 20240101, "HASTA": 20241231, "TASA-1": "16.00"}],
  "CAJAS": [{"CAJA": 1, "NOMBRE": "CAJA PRINCIPAL"}],
  "USUARIOS": [{"CLAVE": "1234", "NOMBRE": "ANA", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"}],
  "LOGIN": []
})";

// The working screens the log-in opens, answered by stand-ins that close at once.
inline std::map<std::string, testing::StandIns::Answer> workingScreens() {
    return {{"FRMVR", nullptr}, {"FRMCONSULTAPRECIOS", nullptr}, {"FRMESCOGERMESA", nullptr},
            {"FRMPEDIDOS", nullptr}, {"FRMCANCELACION", nullptr}};
}

class AccessTest : public ::testing::Test {
protected:
    AccessTest() : screens(workingScreens()) {}
    // The same with the records in the store `backend`; a test whose
    // server could not be started is skipped by skipWithoutServer().
    explicit AccessTest(store_testing::Backend backend)
        : server_(store_testing::serverFor(backend, why_)), fx(server_.value_or("")), screens(workingScreens()) {}
    void skipWithoutServer() {
        if (!server_) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why_;
    }

    // Loads the installation, with each file named in `overrides` holding the
    // rows given there instead (null: the file is not created).
    void install(const std::string& overrides = "{}") {
        nlohmann::json doc = nlohmann::json::parse(kInstallation);
        const nlohmann::json changes = nlohmann::json::parse(overrides);
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it->is_null()) doc.erase(it.key());
            else doc[it.key()] = *it;
        }
        fx.load(doc.dump());
    }

    void start() { fx.host.start("FRMACCESO"); }
    // Types the key on the keyboard and presses Enter in the key box.
    void logIn(const std::string& key) {
        if (!key.empty()) fx.host.type("txtClave", key);
        fx.host.focus("txtClave");
        fx.host.key(13);
    }
    // "TIPO USUARIO" of every journal record, in key order.
    std::vector<std::string> journal() {
        std::vector<std::string> out;
        for (const Record& r : fx.all(layout::LOGIN::def))
            out.push_back(std::string(r.trimmed(layout::LOGIN::TIPO)) + " " +
                          std::string(r.trimmed(layout::LOGIN::USUARIO)));
        return out;
    }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const Message& m : fx.host.messages) out.push_back(m.text);
        return out;
    }
    bool startFormOpen() { return fx.host.find("FRMACCESO") != nullptr; }

    std::string why_;
    std::optional<std::string> server_ = std::string();   // "" for the embedded store
    testing::Fixture fx;
    testing::StandIns screens;
};

} // namespace ludramek::accesstest
