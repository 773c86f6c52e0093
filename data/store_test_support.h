// Shared pieces of the store tests: a temporary data folder and a small
// record file with one alternate key that allows duplicates.
#pragma once
#include "data/store.h"
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ludramek::store_testing {

inline constexpr Field FLAG{"FLAG", 0, 1};
inline constexpr Field CODE{"CODE", 1, 6};
inline constexpr Field GROUP{"GROUP", 7, 4};
inline constexpr Field NAME{"NAME", 11, 20};
inline constexpr Field AMOUNT{"AMOUNT", 31, 7, FieldKind::Signed, 2};
// Primary key CODE, alternate key GROUP with duplicates.
inline const FileDef kLines{"LINES", 40, {{1, 6}, {7, 4, true}}, {&FLAG, &CODE, &GROUP, &NAME, &AMOUNT}};

inline Record line(std::string_view code, std::string_view group = "G1", std::string_view name = "") {
    Record r(kLines);
    r.setText(CODE, code);
    r.setText(GROUP, group);
    r.setText(NAME, name.empty() ? code : name);
    return r;
}

inline std::string codeOf(const Record& r) { return std::string(r.trimmed(CODE)); }

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ludramek-store-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

} // namespace ludramek::store_testing
