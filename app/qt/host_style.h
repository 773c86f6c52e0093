// The look of the point of sale, the same on every desktop: the Fusion style
// with the system's own rules (masked keys show "*").
#pragma once
#include <QProxyStyle>

namespace ludramek::qt {

class HostStyle : public QProxyStyle {
    Q_OBJECT
public:
    HostStyle();
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Gives the application the host's style and palette (once).
void prepareApplication();

} // namespace ludramek::qt
