#pragma once
// The automation command for the network: `network` {ms?} waits, in real time, until every request
// sent has completed and its completion has run on the interface thread (at most `ms`, 30 s by
// default; virtual time does not move), then answers `pending`, what is still in flight.
#include <memory>

#include "app/automation.h"
#include "host/http.h"
#include "host/task_mailbox.h"

namespace sproutle::app {

void addNetworkCommands(AutomationDriver& driver, host::HttpClient* http, std::shared_ptr<host::TaskMailbox> mailbox);

// Runs arrived completions until nothing is pending or `ms` of real time have passed; answers
// what is still pending.
int settleNetwork(host::HttpClient* http, host::TaskMailbox& mailbox, double ms);

}  // namespace sproutle::app
