#pragma once
// While one exists, the shell functions record each request and return
// `result` instead of opening anything. A recorder made while another
// records takes over until it goes.
#include "platform/shell.h"

#include <utility>
#include <vector>

namespace lark {

class ShellRecorder {
public:
    explicit ShellRecorder(bool result = true) : m_result(result) {
        m_previous = SetShellHandler([this](const ShellRequest& request) {
            m_requests.push_back(request);
            return m_result;
        });
    }
    ~ShellRecorder() { SetShellHandler(std::move(m_previous)); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    const std::vector<ShellRequest>& Requests() const { return m_requests; }
    void SetResult(bool result) { m_result = result; }

private:
    bool m_result;
    std::vector<ShellRequest> m_requests;
    ShellHandler m_previous;
};

} // namespace lark
