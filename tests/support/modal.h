// Answers the next modal dialog a handler opens: polls for it, hands it to `answer`, and stops.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalAnswerer : public QObject
{
public:
    explicit ModalAnswerer(std::function<void(QWidget *)> answer)
        : m_answer(std::move(answer))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || m_done)
                return;
            m_done = true;
            m_poll.stop();
            m_seen = modal;
            m_answer(modal);
        });
        m_poll.start(20);
    }

    bool answered() const { return m_done; }
    QWidget *seen() const { return m_seen; }

private:
    std::function<void(QWidget *)> m_answer;
    QTimer m_poll;
    bool m_done = false;
    QWidget *m_seen = nullptr;
};
