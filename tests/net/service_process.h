/*
 * Runs the HTTPS service program as a child process and reads the address it prints, so that tests
 * talk to it over real connections. The certificates come first, because the child is given the
 * server pair on its command line and clients need the matching authority file. The constructor
 * returns once the first line of output has arrived, and that line becomes the base address for
 * the control calls.
 */
#pragma once
// The local HTTPS test service as a child process, with certificates made for it at test time.
#include <signal.h>
#include "test_paths.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "host/http.h"

namespace sproutle::testing {

// Certificates for 127.0.0.1, made once per test program: ca.pem, other-ca.pem, server.pem, server.key.
inline std::filesystem::path testCertificates() {
  // The process id in the name keeps two test programs running at once out of each other's
  // certificates. If the script fails, the static stays unset and the next call tries again.
  static const std::filesystem::path dir = [] {
    std::filesystem::path out = std::filesystem::path(test_paths::outDir()) / ("certs-" + std::to_string(getpid()));
    const std::string command = std::string("bash ") + test_paths::makeCertsScript() + " " + out.string();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("could not make certificates");
    return out;
  }();
  return dir;
}

class ServiceProcess {
 public:
  explicit ServiceProcess(std::vector<std::string> extra = {}) {
    const auto certs = testCertificates();
    std::vector<std::string> args = {test_paths::serviceProgram(), "--cert", (certs / "server.pem").string(), "--key",
                                     (certs / "server.key").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached when execv fails. The parent then reads end of file instead of an address and
      // throws.
      _exit(127);
    }
    // While the parent held this end open, a child that died before printing would leave fgets
    // waiting forever.
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    if (!std::fgets(line, sizeof line, stream)) throw std::runtime_error("the test service did not start");
    fclose(stream);
    url_ = line;
    while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r')) url_.pop_back();
  }
  ~ServiceProcess() { stop(); }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  void stop() {
    // The destructor may follow an explicit stop. Without this check kill would get -1, which
    // signals every process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  const std::string& url() const { return url_; }
  static std::string caFile() { return (testCertificates() / "ca.pem").string(); }
  static std::string otherCaFile() { return (testCertificates() / "other-ca.pem").string(); }

  // The control routes, blocking, trusting the test authority.
  std::string control(const std::string& path, const std::string& body = {}) const {
    std::string answer;
    CURL* easy = curl_easy_init();
    const std::string url = url_ + path;
    const std::string ca = caFile();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    // Setting the fields turns the request into a POST, so an empty body stays a GET. curl keeps
    // the pointer without copying, so the body must outlive the transfer.
    if (!body.empty()) curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
      static_cast<std::string*>(user)->append(data, size * count);
      return size * count;
    });
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return answer;
  }
  void setMode(const std::string& mode, int slowMs = 0) const {
    control("/control", nlohmann::json{{"mode", mode}, {"slowMs", slowMs}}.dump());
  }
  // With false as the last argument, an answer that is not JSON gives a discarded value instead of
  // an exception.
  nlohmann::ordered_json log() const { return nlohmann::ordered_json::parse(control("/control/log"), nullptr, false); }
  nlohmann::ordered_json account(const std::string& player) const {
    return nlohmann::ordered_json::parse(control("/control/account?player=" + player), nullptr, false);
  }

 private:
  pid_t pid_ = -1;
  std::string url_;
};

}  // namespace sproutle::testing
