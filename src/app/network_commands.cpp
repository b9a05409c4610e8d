/*
 * Lets an automation script wait in real time for network replies: the command's handler drives a
 * loop that runs queued completions on the calling thread until the client has nothing in flight
 * or the deadline passes.
 */
#include "app/network_commands.h"

#include <chrono>

namespace sproutle::app {

int settleNetwork(host::HttpClient* http, host::TaskMailbox& mailbox, double ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double, std::milli>(ms);
  mailbox.runAll();
  while (http && http->pending() > 0) {
    const double left = std::chrono::duration<double, std::milli>(deadline - Clock::now()).count();
    // Checked only between batches, so a zero wait still runs what has already arrived.
    if (left <= 0) break;
    mailbox.waitForTask(left);
    mailbox.runAll();
  }
  return http ? http->pending() : 0;
}

void addNetworkCommands(AutomationDriver& driver, host::HttpClient* http, std::shared_ptr<host::TaskMailbox> mailbox) {
  driver.add("network", [http, mailbox](const Json& request) {
    const double ms = numberField(request, "ms").value_or(30000);
    return Answer::success({{"pending", settleNetwork(http, *mailbox, ms)}});
  });
}

}  // namespace sproutle::app
