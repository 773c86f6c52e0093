/*
 * Turns model bytes into QString and back, and prepares captions and key codes for the widgets.
 * Decoding goes through fromModel, which takes the whole text as UTF-8 or, after one bad byte, the
 * whole text as Windows-1252; captionText builds on it. The functions share no state.
 */
#include "app/qt/qt_text.h"
#include "data/text1252.h"
#include <QStringList>

namespace ludramek::qt {

namespace {
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // 99 marks a byte that cannot begin a sequence: a stray continuation byte, 0xC0, 0xC1, or
        // 0xF5 and up.
        size_t more = c < 0x80 ? 0 : c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : 99;
        if (more == 99 || (more > 0 && i + more >= s.size())) return false;
        for (size_t k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}
} // namespace

QString fromModel(std::string_view text) {
    if (validUtf8(text)) return QString::fromUtf8(text.data(), qsizetype(text.size()));
    return QString::fromStdString(cp1252ToUtf8(text));
}

std::string toModel(const QString& text) {
    return text.toStdString();
}

QString captionText(std::string_view bytes) {
    QString s = fromModel(bytes);
    // Pairs go first: replacing a lone "\r" earlier would turn each "\r\n" into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    // Captions taken from fixed-width fields carry trailing blanks: they
    // would push centred text aside.
    QStringList lines = s.split(QChar('\n'));
    for (QString& line : lines) {
        qsizetype n = line.size();
        while (n > 0 && line[n - 1].isSpace()) --n;
        line.truncate(n);
    }
    return lines.join(QChar('\n'));
}

QString withoutAccessMarks(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // Skips the second "&" of a pair; a single one is dropped, even at the end.
            if (i + 1 < caption.size() && caption[i + 1] == '&') { out += '&'; ++i; }
            continue;
        }
        out += caption[i];
    }
    return out;
}

QChar accessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // Steps over both, so the second "&" of "A && B" is not taken for a marker before the
        // blank.
        if (caption[i + 1] == '&') { ++i; continue; }
        return caption[i + 1].toUpper();
    }
    return {};
}

int charCode(QChar c) {
    std::string b = utf8ToCp1252(QString(c).toStdString());
    if (b.size() != 1) return -1;
    if (b[0] == '?' && c != '?') return -1;
    // Through unsigned char, 0xFF gives 255 and not the -1 that means no code.
    return static_cast<unsigned char>(b[0]);
}

QChar codeChar(int code) {
    char b = static_cast<char>(code & 0xFF);
    QString s = QString::fromStdString(cp1252ToUtf8(std::string_view(&b, 1)));
    return s.isEmpty() ? QChar() : s[0];
}

} // namespace ludramek::qt
