/*
 * Feeds standard input to the driver from a detached thread. Each line that isn't blank becomes a
 * mailbox task, and the driver is used only inside those tasks.
 */
#include <future>
#include <iostream>
#include <thread>

#include "app/automation.h"
#include "host/task_mailbox.h"

namespace sproutle::app {

void startStdinReader(AutomationDriver& driver, std::shared_ptr<host::TaskMailbox> mailbox, std::function<void()> onEnd) {
  std::thread([&driver, mailbox, onEnd] {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      auto answered = std::make_shared<std::promise<bool>>();
      std::future<bool> done = answered->get_future();
      bool posted = mailbox->post([&driver, line, answered] {
        std::cout << driver.answer(line) << '\n';
        std::cout.flush();
        // Set after the flush, as this releases the reader to take the next line.
        answered->set_value(driver.finished());
      });
      if (!posted) return;
      try {
        if (done.get()) return;  // the window closed
      } catch (const std::future_error&) {
        return;  // the window closed before the line was answered
      }
    }
    // Reached only when input ends; a finished session returns earlier, without onEnd.
    mailbox->post(onEnd);
  }).detach();
}

}  // namespace sproutle::app
