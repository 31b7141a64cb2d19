#include "frame/mainwindow/category_panel.h"

#include "ui/app_style.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

namespace vartash::frame {

CategoryPanel::CategoryPanel(const QString &objectName, const QString &caption, QWidget *parent)
    : QFrame(parent), m_header(new QToolButton(this)), m_entries(new QWidget(this)) {
    setObjectName(objectName);
    setProperty(ui::kThemeRoleProperty, QString::fromLatin1(ui::kThemeRolePanel));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    m_header->setObjectName(objectName + QStringLiteral("Header"));
    m_header->setText(caption);
    m_header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    m_header->setFont(headerFont);
    m_header->setAutoRaise(true);
    layout->addWidget(m_header);

    // Every entry stays reachable: the group scrolls rather than folding entries away.
    m_entries->setObjectName(objectName + QStringLiteral("ToolBar"));
    auto *entries = new QVBoxLayout(m_entries);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(0);
    layout->addWidget(m_entries);

    connect(m_header, &QToolButton::clicked, this, [this] {
        setExpanded(true);
        emit expandedByUser(this);
    });
    setExpanded(false);
}

void CategoryPanel::addEntry(QAction *action) {
    auto *button = new QToolButton(m_entries);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setVisible(action->isVisible());
    connect(action, &QAction::changed, button, [button, action] { button->setVisible(action->isVisible()); });
    m_entries->layout()->addWidget(button);
    m_buttons.insert(action->objectName(), button);
}

QToolButton *CategoryPanel::entryButton(const QString &entryId) const {
    return m_buttons.value(entryId);
}

void CategoryPanel::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_entries->setVisible(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::LeftArrow);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

} // namespace vartash::frame

#include "moc_category_panel.cpp"
