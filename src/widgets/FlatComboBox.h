#pragma once

#include <QComboBox>

// A drop-down list that reacts to the wheel only while it has the focus: a wheel
// turned over it on the way elsewhere must not change the selection.
class FlatComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FlatComboBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
