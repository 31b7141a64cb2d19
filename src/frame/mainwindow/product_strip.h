// The strip of the maker's products on the sign-in window: texts and pictures from the settings; the one under the
// mouse is shown opaque and the others faded. Clicking does nothing.
#pragma once

#include <QStringList>
#include <QWidget>

namespace vartash::frame {

class ProductStrip : public QWidget {
    Q_OBJECT
public:
    // Setting keys: the product texts and, in the same order, their picture files (either may be shorter).
    static inline const QString kTextsKey = QStringLiteral("SignIn/product_texts");
    static inline const QString kPicturesKey = QStringLiteral("SignIn/product_pictures");
    static constexpr int kLargest = 6;

    ProductStrip(const QStringList &texts, const QStringList &pictures, QWidget *parent = nullptr);

    // Opacity of each product, for tests: 1.0 opaque.
    QList<qreal> opacities() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void highlight(int product);
    QList<QWidget *> m_products;
};

} // namespace vartash::frame
