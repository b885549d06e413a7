#pragma once
// A message box that shows nothing: while a recorder exists, every box is
// recorded and answered with the next scripted answer, or with the box's
// default button when the script is used up. A recorder made while another
// records takes over until it goes.
#include "platform/message_box.h"

#include <QString>

#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lark {

struct RecordedMessageBox {
    QString text;
    QString caption;
    unsigned style = 0;
    int answer = 0;
};

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(std::initializer_list<int> answers = {}) : m_answers(answers) {
        m_outer = std::exchange(current(), this);
        m_previous = SetMessageBoxFunction(
            [this](const QString& text, const QString& caption, unsigned style, QWidget*) {
                return Record(text, caption, style);
            });
    }
    ~MessageBoxRecorder() {
        if (current() == this) {
            current() = m_outer;
            SetMessageBoxFunction(std::move(m_previous));
        }
    }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void Answer(int answer) { m_answers.push_back(answer); }
    const std::vector<RecordedMessageBox>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    static MessageBoxRecorder*& current() {
        static MessageBoxRecorder* recorder = nullptr;
        return recorder;
    }
    int Record(const QString& text, const QString& caption, unsigned style) {
        int answer = MessageBoxDefaultAnswer(style);
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        m_boxes.push_back({text, caption, style, answer});
        return answer;
    }

    std::deque<int> m_answers;
    std::vector<RecordedMessageBox> m_boxes;
    MessageBoxRecorder* m_outer = nullptr;
    MessageBoxFunction m_previous;
};

} // namespace lark
