// corvane-device-sim [--host H] [--port P] [--arch A] [--version V] [--offline] [--step-ms N]
//                    [--name N] [--no-dns-sd]
// Behaves like a device running the Corvane base image: publishes its state
// retained on every state topic and answers the launcher's commands. It also
// announces itself to DNS-SD queries on loopback as instance N, so the
// launcher's device search on the same machine finds it.
#include "DnsSdResponder.h"
#include "services/DeviceTopics.h"

#include <arpa/inet.h>
#include <boost/json.hpp>
#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace json = boost::json;
using Clock = std::chrono::steady_clock;

namespace {

// Written by the signal handlers and polled by both loops in `Device::run`. This type is one that
// a handler may portably write.
volatile std::sig_atomic_t g_stop = 0;

struct Options
{
    std::string host = "127.0.0.1";
    int port = 1883;
    std::string arch = "arm64";
    std::string version = "3.0.0-sim";
    bool online = true;
    int stepMs = 3000; // how long each install step and a replication take
    std::string name = "Corvane Simulator";
    bool dnsSd = true;
};

// Work put off until a moment on the steady clock, so changes to the system time neither hurry nor
// delay it.
struct Task
{
    Clock::time_point due;
    std::function<void()> run;
};

// Holds the simulated state and mirrors it to the broker: a command changes the members, then the
// matching publish method sends the new state. Broker callbacks and delayed tasks all run inside
// `run`, on the calling thread, so the members need no lock.
class Device
{
public:
    explicit Device(Options options) : m_options(std::move(options)) {}

    // Connects, then alternates between network traffic and due tasks until a signal sets the stop
    // flag.
    int run()
    {
        mosquitto_lib_init();
        // A null id with a clean session has the library generate a client id. `this` comes back
        // as the callbacks' user pointer, through which the plain C callbacks reach the object.
        m_mosq = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(m_mosq, [](mosquitto *, void *self, int rc) {
            static_cast<Device *>(self)->onConnect(rc);
        });
        mosquitto_message_callback_set(m_mosq,
                                       [](mosquitto *, void *self, const mosquitto_message *m) {
                                           static_cast<Device *>(self)->onMessage(m);
                                       });
        // The broker may start later than the simulator, so the first connection is retried every
        // second. A stop signal ends the waiting too.
        while (!g_stop && mosquitto_connect(m_mosq, m_options.host.c_str(), m_options.port, 30) !=
                              MOSQ_ERR_SUCCESS) {
            std::fprintf(stderr, "corvane-device-sim: waiting for the broker on %s:%d\n",
                         m_options.host.c_str(), m_options.port);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        while (!g_stop) {
            // Waits at most 100 ms for traffic, which bounds how late a due task or a stop request
            // is noticed on a quiet connection.
            const int rc = mosquitto_loop(m_mosq, 100, 1);
            // A lost connection is retried after a pause, which keeps the loop from spinning.
            // Subscriptions are not restored here but in `onConnect`, once the broker accepts
            // again.
            if (rc != MOSQ_ERR_SUCCESS) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                mosquitto_reconnect(m_mosq);
            }
            // Runs after a failed pass as well, so installs and replications move on while the
            // broker is away.
            runDueTasks();
        }
        mosquitto_disconnect(m_mosq);
        mosquitto_destroy(m_mosq);
        mosquitto_lib_cleanup();
        return 0;
    }

private:
    // Runs after each connection attempt the broker answers; a nonzero code is a refusal. Since
    // the session is clean, the broker forgets the subscriptions on a disconnect, so they are made
    // anew each time.
    void onConnect(int rc)
    {
        if (rc != 0)
            return;
        // The copy into a string supplies the terminating null that the C function needs and a
        // string view does not promise.
        for (const std::string_view command : corvane::topics::commands)
            mosquitto_subscribe(m_mosq, nullptr, std::string(command).c_str(), 2);
        // Sending everything again brings the broker's retained values in line with changes made
        // while the connection was down.
        publishAll();
        std::fprintf(stderr, "corvane-device-sim: device %s (%s) up on %s:%d\n",
                     m_options.arch.c_str(), m_options.version.c_str(), m_options.host.c_str(),
                     m_options.port);
    }

    using Id = corvane::DeviceTopicId;
    static std::string topicOf(Id id) { return std::string(corvane::deviceTopicName(id)); }

    // Uses QoS 1 and retains by default, so a launcher that subscribes later still receives the
    // latest state at once.
    void publish(const std::string &topic, const std::string &payload, bool retain = true)
    {
        mosquitto_publish(m_mosq, nullptr, topic.c_str(), int(payload.size()), payload.data(), 1,
                          retain);
    }

    // Turns a list into a JSON array of strings: base and demo become ["base","demo"], and an
    // empty list becomes [].
    static std::string texts(const std::vector<std::string> &list)
    {
        json::array array;
        for (const auto &t : list)
            array.emplace_back(t);
        return json::serialize(array);
    }

    void publishAll()
    {
        publish(topicOf(Id::Ip), json::serialize(json::object{{"lo", m_options.host}}));
        publish(topicOf(Id::Online), json::serialize(json::object{{"online", m_options.online}}));
        publishAuthenticated();
        // Architecture and version go out as bare text, unlike the JSON objects and arrays around
        // them.
        publish(topicOf(Id::Arch), m_options.arch);
        publish(topicOf(Id::Version), m_options.version);
        // The retained value stays an empty list, because `error` publishes its messages without
        // retaining them.
        publish(topicOf(Id::Errors), "[]");
        publish(topicOf(Id::Capabilities), texts(m_capabilities));
        publish(topicOf(Id::Locked), texts(m_locked));
        publish(topicOf(Id::ScreensAvailable), texts(m_screensAvailable));
        publish(topicOf(Id::ReplicationSource), "/dev/mmcblk1");
        publish(topicOf(Id::ReplicationEnabled), "true");
        publishInstalled();
        publishProcessing();
        publishReplication();
        publishScreens();
    }

    void publishAuthenticated()
    {
        publish(topicOf(Id::Authenticate),
                json::serialize(json::object{{"authenticated", m_authenticated}}));
    }
    // The two lists go out together, since removing an entry can change both.
    void publishInstalled()
    {
        publish(topicOf(Id::Installed), texts(m_installed));
        publish(topicOf(Id::Running), texts(m_running));
    }
    void publishProcessing() { publish(topicOf(Id::Processing), texts(m_processing)); }
    void publishReplication()
    {
        publish(topicOf(Id::Replication), m_replicating ? "running" : "idle");
    }
    void publishScreens()
    {
        // Built from the list of pairs as one object keyed by name, so the initial state is sent
        // as {"demo":"HDMI-1"}.
        json::object settings;
        for (const auto &[name, screen] : m_screens)
            settings[name] = screen;
        publish(topicOf(Id::ScreensSettings), json::serialize(settings));
    }

    // Not retained: only clients connected at that moment see the message, and a launcher that
    // joins later is not shown an old failure.
    void error(const std::string &text)
    {
        std::fprintf(stderr, "corvane-device-sim: %s\n", text.c_str());
        publish(topicOf(Id::Errors), texts({text}), false);
    }

    static bool contains(const std::vector<std::string> &list, const std::string &text)
    {
        return std::find(list.begin(), list.end(), text) != list.end();
    }
    static void erase(std::vector<std::string> &list, const std::string &text)
    {
        list.erase(std::remove(list.begin(), list.end(), text), list.end());
    }

    // Only queues the work. It runs from `runDueTasks` in the main loop, never directly from the
    // caller.
    void later(int ms, std::function<void()> run)
    {
        m_tasks.push_back({Clock::now() + std::chrono::milliseconds(ms), std::move(run)});
    }

    // Due tasks are moved out of the list before any of them runs, because a task may call
    // `later`, as `installNext` does, and growing the list during the walk would invalidate the
    // iterator. Work queued by a task waits for the next pass, even with a delay of 0.
    void runDueTasks()
    {
        const auto now = Clock::now();
        std::vector<Task> due;
        for (auto it = m_tasks.begin(); it != m_tasks.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                // `erase` already returns the element after the removed one, so the iterator
                // advances by itself only in the other branch.
                it = m_tasks.erase(it);
            } else {
                ++it;
            }
        }
        for (auto &task : due)
            task.run();
    }

    // One request after the other: each stays in processing for a step.
    void installNext()
    {
        // An empty queue ends the chain. Clearing the flag lets the next install command start a
        // new one.
        if (m_processing.empty()) {
            m_installing = false;
            return;
        }
        m_installing = true;
        later(m_options.stepMs, [this] {
            // The front is still the request this step was scheduled for, because requests are
            // only appended elsewhere and removed only here. It is copied, as the next line
            // destroys the original.
            const std::string request = m_processing.front();
            m_processing.erase(m_processing.begin());
            // Cuts off anything from the first colon: "web:1.2" installs as "web". Without a
            // colon, `find` returns npos and the whole text is the name.
            const std::string name = request.substr(0, request.find(':'));
            // Installing a name again keeps a single entry. A newly installed name is not started;
            // that takes a start command.
            if (!contains(m_installed, name))
                m_installed.push_back(name);
            publishProcessing();
            publishInstalled();
            installNext();
        });
    }

    // Accepts only an array holding exactly one string: ["demo"] gives demo, while "demo", [] and
    // ["a","b"] give nothing.
    std::optional<std::string> oneName(const json::value &payload)
    {
        if (!payload.is_array() || payload.as_array().size() != 1 ||
            !payload.as_array()[0].is_string())
            return std::nullopt;
        return std::string(payload.as_array()[0].as_string());
    }

    // Parses the payload once, then branches on the full topic. A command that cannot be carried
    // out is reported through `error` and leaves the lists unchanged.
    void onMessage(const mosquitto_message *m)
    {
        const std::string topic = m->topic;
        // The last part of the topic, used only in error texts. With no slash, npos + 1 wraps to 0
        // and the whole topic is taken.
        const std::string command = topic.substr(topic.rfind('/') + 1);
        json::error_code ec;
        // The length is passed along because an MQTT payload has no terminating null. Errors come
        // back in `ec`, so malformed JSON does not throw through the C library that called us. An
        // empty payload counts as malformed too.
        const json::value payload = json::parse(
            json::string_view(static_cast<const char *>(m->payload), std::size_t(m->payloadlen)),
            ec);
        if (ec) {
            error("Cannot read the " + command + " command.");
            return;
        }
        if (topic == corvane::topics::install) {
            if (!payload.is_array()) {
                error("Cannot read the install command.");
                return;
            }
            for (const auto &item : payload.as_array()) {
                // A bad entry is reported and skipped, and the remaining ones are still queued.
                if (!item.is_string()) {
                    error("Cannot install an entry that is not a name.");
                    continue;
                }
                const std::string request(item.as_string());
                // Compares the complete request, including what follows the colon, so "demo:1" and
                // "demo:2" are both queued while a repeated "demo:1" is not.
                if (!contains(m_processing, request))
                    m_processing.push_back(request);
            }
            publishProcessing();
            // A chain already under way picks up the new requests itself. Starting a second one
            // would take two requests per step.
            if (!m_installing)
                installNext();
        } else if (topic == corvane::topics::remove || topic == corvane::topics::start ||
                   topic == corvane::topics::stop) {
            // The three commands share the same payload and the same checks. The lock is tested
            // before the installed list, so a locked name is reported as locked whether or not it
            // is installed.
            const auto name = oneName(payload);
            if (!name) {
                error("Cannot read the " + command + " command.");
            } else if (contains(m_locked, *name)) {
                error(*name + " is locked and cannot be changed.");
            } else if (!contains(m_installed, *name)) {
                error(*name + " is not installed.");
            } else if (topic == corvane::topics::remove) {
                erase(m_installed, *name);
                erase(m_running, *name);
                // The screen assignment goes with the entry, so no setting remains for a name that
                // is no longer installed.
                m_screens.erase(std::remove_if(m_screens.begin(), m_screens.end(),
                                               [&](const auto &p) { return p.first == *name; }),
                                m_screens.end());
                publishInstalled();
                publishScreens();
            } else if (topic == corvane::topics::start) {
                // Starting something that already runs adds no second entry, but the lists are
                // still published.
                if (!contains(m_running, *name))
                    m_running.push_back(*name);
                publishInstalled();
            } else {
                erase(m_running, *name);
                publishInstalled();
            }
        } else if (topic == corvane::topics::screens) {
            // Expects one pair of name and screen, such as {"demo":"DSI-1"}. The size is tested
            // before `begin` is dereferenced, which an empty object would not allow.
            if (!payload.is_object() || payload.as_object().size() != 1 ||
                !payload.as_object().begin()->value().is_string()) {
                error("Cannot read the screens command.");
                return;
            }
            const auto &member = *payload.as_object().begin();
            const std::string name(member.key()), screen(member.value().as_string());
            if (!contains(m_installed, name)) {
                error(name + " is not installed.");
            } else if (!contains(m_screensAvailable, screen)) {
                error("There is no screen " + screen + ".");
            } else {
                // An existing assignment is replaced in place and a new one appended, which keeps
                // at most one screen per name.
                bool found = false;
                for (auto &p : m_screens)
                    if (p.first == name)
                        p.second = screen, found = true;
                if (!found)
                    m_screens.emplace_back(name, screen);
                publishScreens();
            }
        } else if (topic == corvane::topics::replicate) {
            // Only the presence of the "install" key is required; its value is not used.
            if (!payload.is_object() || !payload.as_object().if_contains("install")) {
                error("Cannot read the replicate command.");
            } else if (m_replicating) {
                error("A replication is already running.");
            } else {
                m_replicating = true;
                publishReplication();
                // Takes two steps, 6000 ms with the default of 3000. Until the task clears the
                // flag, further replicate commands are refused.
                later(m_options.stepMs * 2, [this] {
                    m_replicating = false;
                    publishReplication();
                });
            }
        } else if (topic == corvane::topics::authenticate) {
            // `if_object` gives null for any other kind of value, and the null is carried through
            // both lookups so that a single condition covers every malformed case.
            const json::object *o = payload.if_object();
            const json::value *user = o ? o->if_contains("user") : nullptr;
            const json::value *pwd = o ? o->if_contains("pwd") : nullptr;
            if (!user || !pwd || !user->is_string() || !pwd->is_string()) {
                error("Cannot read the authenticate command.");
                return;
            }
            // No registry is contacted: any non-empty user name and token succeed. A failed
            // attempt also ends an earlier login, and the resulting state is published either way.
            m_authenticated = !user->as_string().empty() && !pwd->as_string().empty();
            if (!m_authenticated)
                error("Registry login failed: user name and token are needed.");
            publishAuthenticated();
        }
    }

    Options m_options;
    mosquitto *m_mosq = nullptr;
    std::vector<Task> m_tasks;
    bool m_authenticated = false;
    // True while a step of `installNext` is pending, which keeps a single chain running.
    bool m_installing = false;
    bool m_replicating = false;
    std::vector<std::string> m_installed{"base", "demo"};
    // Stays a subset of the installed names: starting requires the name to be installed, and
    // removing erases it from both lists.
    std::vector<std::string> m_running{"base"};
    // Names here refuse remove, start and stop, so "base" stays installed and running for the
    // whole session.
    std::vector<std::string> m_locked{"base"};
    // The front entry is the one being installed; the others wait in order of arrival.
    std::vector<std::string> m_processing;
    std::vector<std::string> m_capabilities{"display", "gpu"};
    std::vector<std::string> m_screensAvailable{"HDMI-1", "DSI-1"};
    std::vector<std::pair<std::string, std::string>> m_screens{{"demo", "HDMI-1"}};
};

} // namespace

int main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag that needs a value but stands last matches no branch with `hasValue`, so it ends
        // in the usage message and exit code 2.
        const bool hasValue = i + 1 < argc;
        if (arg == "--host" && hasValue)
            options.host = argv[++i];
        else if (arg == "--port" && hasValue)
            options.port = std::atoi(argv[++i]);
        else if (arg == "--arch" && hasValue)
            options.arch = argv[++i];
        else if (arg == "--version" && hasValue)
            options.version = argv[++i];
        else if (arg == "--step-ms" && hasValue)
            options.stepMs = std::atoi(argv[++i]);
        else if (arg == "--offline")
            options.online = false;
        else if (arg == "--name" && hasValue)
            options.name = argv[++i];
        else if (arg == "--no-dns-sd")
            options.dnsSd = false;
        else if (arg == "--help") {
            std::printf("usage: corvane-device-sim [--host H] [--port P] [--arch A] [--version V] "
                        "[--offline] [--step-ms N] [--name N] [--no-dns-sd]\n");
            return 0;
        } else {
            std::fprintf(stderr,
                         "usage: corvane-device-sim [--host H] [--port P] [--arch A] [--version V] "
                         "[--offline] [--step-ms N] [--name N] [--no-dns-sd]\n");
            return 2;
        }
    }
    // The handlers only set the flag; disconnecting and cleaning up happen in `Device::run` when
    // its loops see it. They are installed early so that waiting for a broker can be interrupted
    // as well.
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });

    // Found on loopback only: the address is the broker's when that is a loopback one.
    DnsSdResponder::Device announced;
    announced.instance = options.name;
    announced.port = std::uint16_t(options.port);
    in_addr host{};
    if (inet_pton(AF_INET, options.host.c_str(), &host) == 1 && (ntohl(host.s_addr) >> 24) == 127)
        std::memcpy(announced.address.data(), &host.s_addr, 4);
    // Lives until `main` returns, so its thread keeps answering while the device runs and is
    // joined by the destructor afterwards.
    DnsSdResponder responder(announced);
    std::string error;
    // An empty name cannot form an instance label. Neither this nor a failed start is fatal: the
    // simulator runs on and can still be reached by its address.
    if (options.dnsSd && options.name.empty())
        std::fprintf(stderr, "corvane-device-sim: an empty --name is not announced\n");
    else if (options.dnsSd && !responder.start(error))
        std::fprintf(stderr, "corvane-device-sim: not announced: %s\n", error.c_str());
    else if (options.dnsSd)
        std::fprintf(stderr, "corvane-device-sim: announced as \"%s\" on loopback\n",
                     options.name.c_str());
    return Device(options).run();
}
