// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read once only: the network layer, which sends a request
// again unasked when its connection closed before the answer, finds it cannot, and
// reports the request failed instead. For what must never be carried out twice.
class OneShotUpload : public QIODevice {
    Q_OBJECT
public:
    OneShotUpload(QByteArray bytes, QObject* parent);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    bool atEnd() const override { return m_read >= m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};
