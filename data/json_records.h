// Records as readable JSON, for the data tool and test fixtures:
//
//   {"MESAS": [{"CODIGO": "01", "DESCRIPCION": "MESA 1", "PIDE-MESONERO": 1}],
//    "TASASIVA": [{"DESDE": 20240101, "TASA-1": "16.00"}]}
//
// Fields by the names of the layout; fields left out are blanks (text) or
// zeros (numbers). Text is UTF-8 here and Windows-1252 in the records.
// Numbers are JSON numbers or strings ("16.00", "-3,5"); a number with more
// than 15 significant digits must be a string, since a JSON number is read
// through a double. Binary fields are hexadecimal strings.
#pragma once
#include "data/record.h"
#include "data/store.h"
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ludramek {

// Loads every file's rows, writing them as new records (files missing from
// the store are created). All or nothing: the first bad value (a number that
// does not fit its field, text with characters a record cannot hold or with
// control characters), unknown file or field, row without every field of its
// primary key, or duplicate key stops the load with a message naming the
// file, the row (from 1) and the field; nothing is written then. Returns the
// message, or nullopt when everything was loaded.
std::optional<std::string> loadRecordsJson(Store& store, const nlohmann::json& doc);
// The same from JSON text, read strictly (data/records_text.h): a file listed
// twice, a field given twice, deep nesting, numbers out of range and NUL bytes
// are refused besides syntax errors.
std::optional<std::string> loadRecordsJsonText(Store& store, const std::string& text);

// Fills `rec` (already cleared or holding defaults) from one row; returns a
// message naming the field when a value is refused.
std::optional<std::string> recordFromJson(const nlohmann::json& row, Record& rec);
// One record's fields by name, in layout order.
nlohmann::ordered_json recordToJson(const Record& rec);

// {"<FILE>": [rows in primary key order]}; an empty list for a missing file.
// Throws std::runtime_error naming the file when it cannot be read to its end
// ("Problemas al leer USUARIOS: archivo dañado" for a damaged one).
nlohmann::ordered_json dumpRecordsJson(Store& store, const FileDef& def);

} // namespace ludramek
