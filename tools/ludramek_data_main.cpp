// ludramek-data: the record files of a data folder from the command line.
//
//   ludramek-data list [FILE]                      every record file and its layout
//   ludramek-data create --folder DIR [--server CONNINFO]
//                                                  makes the store of a data folder that
//                                                  has none, with every record file; with
//                                                  --server the folder's records live on
//                                                  that PostgreSQL server from then on
//                                                  (a database that holds a store
//                                                  already is refused: another
//                                                  workstation joins it by its setting)
//   ludramek-data copy --folder DIR --to DIR       copies every record file of one
//                                                  installation into another that holds
//                                                  no records yet (made with create),
//                                                  whichever their stores
//   ludramek-data load --folder DIR FILE.json      loads records (all or nothing)
//   ludramek-data dump --folder DIR FILE           prints a file's records as JSON
//   ludramek-data bench --records N --folder DIR [--full-records]
//                                                  times the standard workload (with
//                                                  --full-records every byte of every
//                                                  record non-blank)
//
// Only `create` (and `bench`, in the folder it is given to fill) makes a
// store; the others refuse a folder without one, and `create` a folder that
// has one. Nothing here empties a file that holds records. Every
// failure (a damaged file, a commit the database refused) ends with a message
// and a non-zero exit status.
#include "data/json_records.h"
#include "data/layouts/bloqueo_comandas.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/store_setting.h"
#include "data/store_workload.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace ludramek;

namespace {

int usage() {
    std::cerr << "usage:\n"
                 "  ludramek-data list [FILE]\n"
                 "  ludramek-data create --folder DIR [--server CONNINFO]\n"
                 "  ludramek-data copy --folder DIR --to DIR\n"
                 "  ludramek-data load --folder DIR FILE.json\n"
                 "  ludramek-data dump --folder DIR FILE\n"
                 "  ludramek-data bench --records N --folder DIR [--full-records]\n";
    return 2;
}

struct Args {
    std::string command;
    std::string folder;
    std::string server;   // create: the PostgreSQL connection string
    std::string to;       // copy: the installation copied into
    long records = 0;
    bool fullRecords = false;   // bench: every byte of every record non-blank
    std::vector<std::string> rest;
    bool bad = false;
};

Args parse(int argc, char** argv) {
    Args a;
    if (argc < 2) {
        a.bad = true;
        return a;
    }
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--folder" || arg == "--records" || arg == "--server" || arg == "--to") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--folder") {
                a.folder = value;
            } else if (arg == "--server") {
                a.server = value;
            } else if (arg == "--to") {
                a.to = value;
            } else {
                try {
                    size_t used = 0;
                    a.records = std::stol(value, &used);
                    if (used != value.size() || a.records <= 0) a.bad = true;
                } catch (...) {
                    a.bad = true;
                }
            }
        } else if (arg == "--full-records") {
            a.fullRecords = true;
        } else if (arg.rfind("--", 0) == 0) {
            a.bad = true;
        } else {
            a.rest.push_back(arg);
        }
    }
    return a;
}

const char* kindName(FieldKind k) {
    switch (k) {
    case FieldKind::Text: return "text";
    case FieldKind::Unsigned: return "unsigned";
    case FieldKind::Signed: return "signed";
    case FieldKind::Binary: return "binary";
    }
    return "?";
}

std::string keyText(const Key& k) {
    std::string s = std::to_string(k.offset) + "+" + std::to_string(k.length);
    for (const auto& [off, len] : k.extraPieces) s += " & " + std::to_string(off) + "+" + std::to_string(len);
    return s;
}

void printLayout(const FileDef& def) {
    std::cout << def.name << "  " << def.recordLength << " bytes\n";
    for (size_t i = 0; i < def.keys.size(); ++i)
        std::cout << "  key " << i << (i == 0 ? " (primary)" : def.keys[i].duplicates ? " (duplicates)" : "")
                  << "  " << keyText(def.keys[i]) << "\n";
    std::cout << "  field                          offset length kind     decimals\n";
    auto print = [](const Field& f, const char* note) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-30s %6d %6d %-8s %d%s\n", f.name, f.offset, f.length,
                      kindName(f.kind), f.decimals, note);
        std::cout << line;
    };
    for (const Field* f : def.fields) print(*f, "");
    for (const Field* f : def.overlays) print(*f, "  (over other fields)");
}

int list(const Args& a) {
    if (a.rest.size() > 1) return usage();
    if (a.rest.size() == 1) {
        const FileDef* def = findFileDef(a.rest[0]);
        if (!def) {
            std::cerr << "unknown record file " << a.rest[0] << "\n";
            return 1;
        }
        printLayout(*def);
        return 0;
    }
    for (const FileDef* def : allFileDefs()) {
        printLayout(*def);
        std::cout << "\n";
    }
    return 0;
}

// Every record file, and the file the kitchen sends lock in, which a
// workstation whose server user may make no table could not make.
int create(Store& store) {
    std::vector<const FileDef*> defs = allFileDefs();
    defs.push_back(&layout::BLOQUEO_COMANDAS::def);
    int created = 0;
    auto work = store.begin();
    for (const FileDef* def : defs) {
        if (store.exists(def->name)) continue;
        if (!store.create(*def) || !store.exists(def->name)) {
            std::cerr << "cannot create " << def->name << "\n";
            return 1;
        }
        ++created;
    }
    if (!work->commit()) {
        std::cerr << "cannot create the record files: the database refused the changes\n";
        return 1;
    }
    std::cout << "created " << created << " record files in " << store.folder().string() << "\n";
    return 0;
}

int load(Store& store, const std::string& jsonFile) {
    std::ifstream in(jsonFile, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << jsonFile << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (auto err = loadRecordsJsonText(store, text.str())) {
        std::cerr << jsonFile << ": " << *err << "\nnothing was loaded\n";
        return 1;
    }
    return 0;
}

int dump(Store& store, const std::string& name) {
    const FileDef* def = findFileDef(name);
    if (!def) {
        std::cerr << "unknown record file " << name << "\n";
        return 1;
    }
    if (!store.exists(def->name)) {
        std::cerr << "record file " << def->name << " does not exist in " << store.folder().string() << "\n";
        return 1;
    }
    // A file that cannot be read to its end (a damaged page) throws.
    std::cout << dumpRecordsJson(store, *def).dump(2) << "\n";
    return 0;
}

// Runs the workload twice, each write committed at once and all writes in
// one unit of work, and prints both; fails when a committed write took
// longer than a touch may wait.
int bench(Store& store, long records, workload::Filling filling) {
    const workload::Writes modes[] = {workload::Writes::EachCommitted, workload::Writes::OneUnitOfWork};
    workload::Timings t[2];
    for (int i = 0; i < 2; ++i) {
        t[i] = workload::run(store, records, modes[i], filling);
        if (!t[i].error.empty() || t[i].scanned != records) {
            std::cerr << "bench failed: " << (t[i].error.empty() ? "the scan missed records" : t[i].error) << "\n";
            return 1;
        }
        if (!store.drop(workload::kOrderLines.name)) {
            std::cerr << "bench failed: cannot drop " << workload::kOrderLines.name << "\n";
            return 1;
        }
    }
    const double n = double(records);
    std::printf("%ld records of %d bytes         committed  unit of work\n", records,
                workload::kOrderLines.recordLength);
    std::printf("writes, ms                      %9.0f  %12.0f\n", t[0].writeMs, t[1].writeMs);
    std::printf("a write, mean us                %9.1f  %12.1f\n", t[0].writeMs * 1000 / n,
                t[1].writeMs * 1000 / n);
    std::printf("worst single write, ms          %9.2f  %12.2f\n", t[0].worstWriteMs, t[1].worstWriteMs);
    std::printf("writes over %.0f ms               %9ld  %12ld\n", workload::kWorstWriteLimitMs, t[0].slowWrites,
                t[1].slowWrites);
    std::printf("commit of the unit of work, ms  %9s  %12.1f\n", "-", t[1].commitMs);
    std::printf("keyed reads, ms                 %9.0f  %12.0f\n", t[0].readMs, t[1].readMs);
    std::printf("keyed reads in a snapshot, ms   %9.0f  %12.0f\n", t[0].snapshotReadMs, t[1].snapshotReadMs);
    std::printf("read next along key 1, ms       %9.0f  %12.0f\n", t[0].scanMs, t[1].scanMs);
    if (t[0].worstWriteMs > workload::kWorstWriteLimitMs) {
        std::printf("worst committed write over the %.0f ms limit\n", workload::kWorstWriteLimitMs);
        return 1;
    }
    std::printf("worst committed write within the %.0f ms limit\n", workload::kWorstWriteLimitMs);
    return 0;
}

// The record files of `store` that hold records, with how many, in `held`
// ("5 in MESAS, 1 in PEDIDOS-T"); false (and a message) when one could not
// be read.
bool filesWithRecords(Store& store, std::string& held) {
    for (const FileDef* def : allFileDefs()) {
        if (!store.exists(def->name)) continue;
        auto file = store.connect(*def);
        file->open(OpenMode::Input);
        Record r(*def);
        long records = 0;
        for (file->readNext(r); file->ok(); file->readNext(r)) ++records;
        if (!file->atEnd()) {
            std::cerr << failedReadMessage(readResultOf(*file), "") << "\nnothing was copied\n";
            return false;
        }
        if (records > 0) held += (held.empty() ? "" : ", ") + std::to_string(records) + " in " + def->name;
    }
    return true;
}

// True when the server's database of `store` holds a store's record files
// already: a restaurant at work, or one another workstation made.
bool holdsAStore(Store& store) {
    for (const FileDef* def : allFileDefs())
        if (store.exists(def->name)) return true;
    return false;
}

// Every record file of `from` into `to`, in one unit of work of `to`: the
// copy lands whole or not at all. Work files are not copied. A store that
// holds records is not copied into (its records are another installation's
// or a restaurant's day at work): the copy changes nothing and names it.
// Nothing of `to` is emptied, so records another workstation writes into it
// meanwhile stay, and a copied one that meets one of theirs fails the copy.
int copy(Store& from, Store& to) {
    auto work = to.begin();
    std::string held;
    if (!filesWithRecords(to, held)) return 1;
    if (!held.empty()) {
        std::cerr << to.folder().string() << " holds records already (" << held << "): its store is "
                  << storePlace(to.folder())
                  << "\nnothing was copied: copy only into a store that holds no records yet, one create has just "
                     "made for them\n";
        return 1;
    }
    long records = 0;
    int files = 0;
    for (const FileDef* def : allFileDefs()) {
        if (!from.exists(def->name)) continue;
        auto in = from.connect(*def);
        in->open(OpenMode::Input);
        if (!to.exists(def->name) && !to.create(*def)) {
            std::cerr << "cannot create " << def->name << " in " << to.folder().string() << "\nnothing was copied\n";
            return 1;
        }
        auto out = to.connect(*def);
        out->open(OpenMode::InputOutput);
        Record r(*def);
        for (in->readNext(r); in->ok(); in->readNext(r)) {
            out->write(r);
            if (!out->ok()) break;
            ++records;
        }
        if (!in->atEnd() || !out->ok()) {
            std::cerr << def->name << ": " << (in->atEnd() ? "write" : "read") << " failed with status "
                      << (in->atEnd() ? out->status() : in->status()) << "\nnothing was copied\n";
            return 1;
        }
        ++files;
    }
    if (!work->commit()) {
        std::cerr << "the database of " << to.folder().string() << " refused the copy\nnothing was copied\n";
        return 1;
    }
    std::cout << "copied " << files << " record files, " << records << " records, to " << to.folder().string() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Args a = parse(argc, argv);
    if (a.bad) return usage();
    if (a.command == "list") return list(a);
    if (a.folder.empty()) return usage();
    const bool known = a.command == "create" || a.command == "load" || a.command == "dump" ||
                       a.command == "bench" || a.command == "copy";
    if (!known) return usage();
    if ((a.command == "copy") != !a.to.empty() || (!a.server.empty() && a.command != "create")) return usage();
    const size_t wanted = a.command == "load" || a.command == "dump" ? 1 : 0;
    if (a.rest.size() != wanted || (a.command == "bench" && a.records <= 0) || (a.fullRecords && a.command != "bench"))
        return usage();
    if (a.command == "create")
        if (const auto there = storeFileOf(a.folder)) {
            std::cerr << a.folder << " has a store already (" << there->string()
                      << ")\nnothing was made: to move its records to a server, rename the folder (to "
                         "DATA-ANTERIOR), create the data folder anew and copy the records into it\n";
            return 1;
        }
    try {
        if (a.command == "copy") {
            auto from = Store::openFolder(a.folder);
            auto to = Store::openFolder(a.to);
            return copy(*from, *to);
        }
        std::unique_ptr<Store> store;
        if (!a.server.empty()) {
            // The server first: a folder is only pointed at a server that
            // answered and holds the store.
            store = openStore(a.folder, {StoreSetting::Backend::Server, a.server}, true);
            if (holdsAStore(*store)) {
                std::cerr << "the server's database holds a store already\nnothing was made: " << a.folder
                          << " was left as it was. Another workstation joins that store with a data folder holding "
                             "the document templates and ludramek.store, one line: postgresql and the "
                             "workstations' connection string\n";
                return 1;
            }
            const FileOutcome written = writeStoreSetting(a.folder, {StoreSetting::Backend::Server, a.server});
            if (!written) {
                const std::string setting = (std::filesystem::path(a.folder) / kStoreSettingFile).string();
                std::cerr << "cannot write the store setting " << fileAndCause(setting, written) << "\n";
                return 1;
            }
        } else {
            store = a.command == "create" || a.command == "bench" ? Store::createFolder(a.folder)
                                                                  : Store::openFolder(a.folder);
        }
        if (a.command == "create") return create(*store);
        if (a.command == "load") return load(*store, a.rest[0]);
        if (a.command == "dump") return dump(*store, a.rest[0]);
        return bench(*store, a.records, a.fullRecords ? workload::Filling::FullRecords : workload::Filling::Fields);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
