/*
 * Gives the application one style object and a palette built on it; the style answers two hints
 * itself and passes the rest to Fusion.
 */
#include "app/qt/host_style.h"
#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace ludramek::qt {

HostStyle::HostStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int HostStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_LineEdit_PasswordCharacter: return '*';
    case SH_ToolTip_WakeUpDelay: return 400;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void prepareApplication() {
    // A repeated call ends here, so a palette set since then stays.
    if (qobject_cast<HostStyle*>(QApplication::style())) return;
    // The run ends when the start form closes, not when a window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    // QApplication takes ownership of the style. It goes in first because the palette below starts
    // from its standard colours.
    QApplication::setStyle(new HostStyle);
    QPalette pal = QApplication::style()->standardPalette();
    pal.setColor(QPalette::Highlight, QColor(47, 111, 208));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, QColor(255, 252, 220));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setPalette(pal);
}

} // namespace ludramek::qt
