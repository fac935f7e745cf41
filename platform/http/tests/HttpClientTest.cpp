/*
 * Runs HttpClient against a local HTTP server and checks what a caller can observe. The fixture
 * gives each test a client that writes into a file in a temporary folder and logs its events as
 * strings, so a test can compare the order of connect, packet, disconnect and success along with
 * the body file and the byte counters. Parameterised suites feed responses whose length is unclear
 * or cut short, and conditions under which the body file cannot be removed, made, written or
 * closed; each must fail with EHttpError. Other tests swap the clock the time-outs are measured
 * on, or observe and fail calls of the file layer.
 */
#include "platform/HttpClient.h"
#include "platform/testing/FileCallFaultScope.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/WriteLimits.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Response = LocalHttpServer::Response;

// Used only to plant an ordinary earlier file at a name that the test has just unlinked.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A client that writes into a temporary file and logs its events.
class HttpClientTest : public testing::Test {
protected:
    // The 60 s time-out makes a server that stops answering fail the test instead of hanging it.
    HttpClientTest() {
        client.SetBodyFile(AnsiString(dir / "body.bin"));
        client.SetTimeOut(60000);
        // RunHop sets BytesRecvd back to 0 for every hop, so the packet check below measures its
        // steps within one response only.
        client.OnConnect = [this] {
            events.push_back("connect");
            lastReceived = 0;
        };
        client.OnDisconnect = [this] { events.push_back("disconnect"); };
        client.OnSuccess = [this] { events.push_back("success " + Status()); };
        // Each packet must add between 1 and kMaxPacketSize bytes; a call that added nothing, or a
        // merged packet, breaks one of these expectations.
        client.OnPacketRecvd = [this] {
            EXPECT_GT(client.BytesRecvd() - lastReceived, 0);
            EXPECT_LE(client.BytesRecvd() - lastReceived, HttpClient::kMaxPacketSize);
            lastReceived = client.BytesRecvd();
            ++packets;
        };
    }

    // The status as text, for the "success N" entries of the log.
    std::string Status() const { return std::to_string(client.StatusCode()); }
    std::string Body() const { return dir.Read("body.bin"); }
    void Get(const std::string& path) { client.Get(AnsiString(server.Url(path))); }

    // Members are built in order and destroyed in reverse, so the folder and the server outlive
    // the client.
    TempDir dir;
    LocalHttpServer server;
    HttpClient client;
    std::vector<std::string> events;
    std::int64_t lastReceived = 0;
    int packets = 0;
};

// 300 * 1024 + 17 = 307217 bytes in packets of at most 65536 need at least 5 calls; the i * 7
// pattern makes a dropped, repeated or reordered packet visible in the comparison.
TEST_F(HttpClientTest, FetchesTheBodyIntoTheFileInPacketsOfAtMost64KiB) {
    std::string body(300 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(i * 7);
    }
    server.Serve("/files/setup.exe", LocalHttpServer::Ok(body));
    Get("/files/setup.exe");
    EXPECT_EQ(Body(), body);
    EXPECT_EQ(client.BytesTotal(), static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(client.BytesRecvd(), static_cast<std::int64_t>(body.size()));
    EXPECT_GE(packets, 5);
    // Success comes after the disconnect because RunHop closes its connection, firing
    // OnDisconnect, before Get fires OnSuccess.
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect", "success 200"}));
    // CURL_HTTP_VERSION_1_0 makes the request line end in HTTP/1.0.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET /files/setup.exe HTTP/1.0"}));
}

// Get treats a status from 1 to 298 as success. 299 is just past the bound, and 303 falls outside
// 300 to 302, so it is not followed and its body is kept like any other.
TEST_F(HttpClientTest, WritesEveryBodyButSucceedsOnlyUpTo298) {
    const struct {
        int status;
        bool success;
    } cases[] = {{200, true}, {298, true}, {299, false}, {303, false}, {404, false}, {500, false}};
    // The same path is served again in every round; each Get removes and remakes the body file, so
    // Body() shows only the current round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        events.clear();
        const std::string body = "status " + std::to_string(c.status) + "\n";
        server.Serve("/s", LocalHttpServer::Status(c.status, body));
        Get("/s");
        EXPECT_EQ(Body(), body);
        EXPECT_EQ(client.StatusCode(), c.status);
        std::vector<std::string> expected{"connect", "disconnect"};
        if (c.success) {
            expected.push_back("success " + std::to_string(c.status));
        }
        EXPECT_EQ(events, expected);
    }
}

// Every hop has its own multi and easy handle with FRESH_CONNECT, so each of the four hops logs
// its own connect and disconnect. Success is logged once, after the last hop.
TEST_F(HttpClientTest, FollowsRedirectionsEachOnAConnectionOfItsOwn) {
    server.Serve("/a", LocalHttpServer::Redirect(301, server.Url("/b")));
    server.Serve("/b", LocalHttpServer::Redirect(302, "/c")); // relative to the server
    server.Serve("/c", LocalHttpServer::Redirect(300, server.Url("/d")));
    server.Serve("/d", LocalHttpServer::Ok("final"));
    Get("/a");
    EXPECT_EQ(Body(), "final");
    EXPECT_EQ(events,
              (std::vector<std::string>{"connect", "disconnect", "connect", "disconnect", "connect",
                                        "disconnect", "connect", "disconnect", "success 200"}));
    EXPECT_EQ(server.Requests().size(), 4u);
}

// An installer's file name may hold blanks; they go out as %20, in a redirection too, and
// every other byte goes out as it is.
TEST_F(HttpClientTest, BlanksInTheAddressGoAsPercent20) {
    // WithBlanksEncoded replaces only the blank, so an existing %20, '+', '~' and the parentheses
    // pass through unchanged, and two blanks become two %20.
    const struct {
        std::string address;
        std::string sent;
    } cases[] = {
        {"/files/My Setup(1.0).exe", "/files/My%20Setup(1.0).exe"},
        {"/a  b%20c+d~e", "/a%20%20b%20c+d~e"},
        {"/q?name=x y&z=1", "/q?name=x%20y&z=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        events.clear();
        // The handler is registered under the encoded path, so a request reaches it only if it was
        // sent encoded.
        server.Serve(c.sent, LocalHttpServer::Ok("installer"));
        Get(c.address);
        EXPECT_EQ(server.Requests().back(), "GET " + c.sent + " HTTP/1.0");
        EXPECT_EQ(Body(), "installer");
        EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect", "success 200"}));
    }

    // The Location of a redirection goes through WithBlanksEncoded again on the next hop.
    server.Serve("/new%20version", LocalHttpServer::Redirect(302, "/files/New Setup(2.0).exe"));
    server.Serve("/files/New%20Setup(2.0).exe", LocalHttpServer::Ok("moved installer"));
    Get("/new version");
    EXPECT_EQ(Body(), "moved installer");
    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], "GET /new%20version HTTP/1.0");
    EXPECT_EQ(requests.back(), "GET /files/New%20Setup(2.0).exe HTTP/1.0");
}

// With 3 allowed, hops run at redirects 0, 1, 2 and 3; the fourth hop returns another Location, 3
// >= 3 throws, and the server has seen 4 requests.
TEST_F(HttpClientTest, ARedirectionLoopFailsAfterABoundedNumberOfHops) {
    server.Serve("/loop", LocalHttpServer::Redirect(302, "/loop"));
    client.SetMaxRedirects(3);
    EXPECT_THROW(Get("/loop"), EHttpError);
    EXPECT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(std::count(events.begin(), events.end(), "success 302"), 0);
}

TEST_F(HttpClientTest, SecureAndOtherAddressesAreRefused) {
    // The scheme is lowered before the comparison, so both spellings fail with the same message
    // before any request is made.
    for (const std::string address : {"https://127.0.0.1/x", "HTTPS://127.0.0.1/x"}) {
        try {
            client.Get(AnsiString(address));
            ADD_FAILURE() << "no error for " << address;
        } catch (const EHttpError& error) {
            EXPECT_STREQ(error.what(), "HTTP Secure Socket is not supported");
        }
    }
    EXPECT_THROW(client.Get(AnsiString("file:///etc/passwd")), EHttpError);
    server.Serve("/to-secure", LocalHttpServer::Redirect(302, "https://127.0.0.1/x"));
    server.Serve("/to-file", LocalHttpServer::Redirect(301, "file:///etc/passwd"));
    EXPECT_THROW(Get("/to-secure"), EHttpError);
    EXPECT_THROW(Get("/to-file"), EHttpError);
    // Only the two redirecting hops reach the server; the addresses they point to are refused by
    // PlainHttpAddress before RunHop runs.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_TRUE(events.empty() || std::count(events.begin(), events.end(), "success 200") == 0);
}

TEST_F(HttpClientTest, BodiesAreBoundedByTheirLengthAndByTheLimit) {
    // Cut short by the server: a failed transfer, written as far as it went.
    server.Serve("/short", LocalHttpServer::Announcing(1000, std::string(400, 's')));
    // Packets short of the announced length are written as they come, and the final check (400
    // accepted, 1000 announced) fails the transfer.
    EXPECT_THROW(Get("/short"), EHttpError);
    EXPECT_EQ(Body(), std::string(400, 's'));
    // BytesTotal keeps the length of the failed hop, set when its header arrived.
    EXPECT_EQ(client.BytesTotal(), 1000);
    // fail() closes the connection and so fires OnDisconnect last.
    EXPECT_EQ(events.back(), "disconnect");

    // Longer than announced: only the announced bytes are taken.
    server.Serve("/long", LocalHttpServer::Announcing(100, std::string(300, 'l')));
    // OnBody clips what it keeps to the announced length but reports the whole chunk as taken, so
    // libcurl raises no error and the transfer succeeds with exactly 100 bytes.
    Get("/long");
    EXPECT_EQ(Body(), std::string(100, 'l'));
    EXPECT_EQ(client.BytesRecvd(), 100);

    client.SetMaxBodySize(256 * 1024);
    // No length and no end.
    Response endless = LocalHttpServer::WithoutLength(std::string(8192, 'e'));
    // With no length and no end, OnBody sets tooLarge once the accepted bytes would pass 256 KiB;
    // only accepted bytes are ever counted, which is why BytesRecvd stays within the limit.
    endless.endless = true;
    server.Serve("/endless", endless);
    EXPECT_THROW(Get("/endless"), EHttpError);
    EXPECT_LE(client.BytesRecvd(), 256 * 1024);
    // An announced length above the limit fails before anything is written.
    dir.Write("body.bin", "old");
    server.Serve("/huge", LocalHttpServer::Announcing(1 << 20, "x"));
    EXPECT_THROW(Get("/huge"), EHttpError);
    EXPECT_EQ(Body(), "old");
    // Without a length, a body within the limit is complete when the server closes.
    server.Serve("/plain", LocalHttpServer::WithoutLength("no length"));
    Get("/plain");
    EXPECT_EQ(Body(), "no length");
    EXPECT_EQ(client.BytesTotal(), 0);
}

Response ResetAfterSending(Response response) {
    response.reset = true;
    return response;
}

// A chunked answer that also announces a length, the two header lines in the given order.
Response ChunkedWithLength(Response chunked, const std::string& length, bool lengthFirst = true) {
    // lengthFirst puts Content-Length before the other headers, otherwise after them; OnHeader
    // flags both headers whatever their order.
    const auto position = lengthFirst ? chunked.headers.begin() : chunked.headers.end();
    chunked.headers.emplace(position, "Content-Length", length);
    return chunked;
}

Response WithTransferEncoding(Response response, const std::string& coding) {
    response.headers.emplace_back("Transfer-Encoding", coding);
    return response;
}

// One response that tests the client's handling of lengths and codings, with the outcome the test
// expects for it.
struct HostileCase {
    const char* label;
    Response response;
    bool fails;
    // The body file afterwards; "old" as it was before the transfer.
    std::string body;
};

// Makes gtest print the case by its label instead of the bytes of its response.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.label;
}

class HostileResponseTest : public HttpClientTest,
                            public testing::WithParamInterface<HostileCase> {};

// Only a body that reaches a length stated plainly and once (or, without any, the server's
// orderly close) is complete; the body file shows how far a failed one got.
TEST_P(HostileResponseTest, OnlyABodyOfClearLengthThatArrivesWholeIsComplete) {
    const HostileCase& c = GetParam();
    // "old" is planted first so that a response refused at its header can be told apart: it leaves
    // the file untouched and BodyFileCreated false.
    dir.Write("body.bin", "old");
    server.Serve("/hostile", c.response);
    if (c.fails) {
        EXPECT_THROW(Get("/hostile"), EHttpError);
        // A failed transfer never logs success; fail() supplies the single disconnect.
        EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect"}));
    } else {
        Get("/hostile");
        EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect", "success 200"}));
    }
    // A body other than "old" means the header was accepted and the file was made.
    EXPECT_EQ(client.BodyFileCreated(), c.body != "old");
    EXPECT_EQ(Body(), c.body);
    if (c.body == "old") {
        EXPECT_EQ(packets, 0) << "refused at the header";
    }
    // The completing packet is counted only after the response ended well and the file closed, so
    // a failed body stays below its announced length.
    if (c.fails && client.BytesTotal() > 0) {
        EXPECT_LT(client.BytesRecvd(), client.BytesTotal())
            << "a failed body never counts up to its length";
    }
}

const std::string k4064(4064, 'i');
const std::string k2000(2000, 'i');
const std::string k10(10, 'i');

// PlainLength trims blanks and reads "0010 \t" as 10. It rejects an empty value, a sign, hex, "1
// 0" and "10, 10" because a non-digit appears. Two equal lengths are accepted, and two unequal
// ones in either order set unclearLength. Any Transfer-Encoding together with a Content-Length is
// refused at the header, in either order and for the identity coding too. A chunked body without a
// length is complete, and a broken chunk leaves the bytes already written.
INSTANTIATE_TEST_SUITE_P(
    Responses, HostileResponseTest,
    testing::Values(
        HostileCase{"ShortOfItsLength", LocalHttpServer::Announcing(4064, k2000), true, k2000},
        HostileCase{"ResetMidBody", ResetAfterSending(LocalHttpServer::Announcing(4064, k2000)),
                    true, k2000},
        HostileCase{"ResetWithoutLength", ResetAfterSending(LocalHttpServer::WithoutLength(k2000)),
                    true, k2000},
        HostileCase{"LengthsDisagree", LocalHttpServer::WithLengths({"4064", "100"}, k4064), true,
                    "old"},
        HostileCase{"LengthsDisagreeLargerLast",
                    LocalHttpServer::WithLengths({"100", "4064"}, k4064), true, "old"},
        HostileCase{"LengthWithLetters", LocalHttpServer::WithLengths({"10x5000"}, k4064), true,
                    "old"},
        HostileCase{"LengthEmpty", LocalHttpServer::WithLengths({""}, k10), true, "old"},
        HostileCase{"LengthNegative", LocalHttpServer::WithLengths({"-10"}, k10), true, "old"},
        HostileCase{"LengthSigned", LocalHttpServer::WithLengths({"+10"}, k10), true, "old"},
        HostileCase{"LengthHex", LocalHttpServer::WithLengths({"0xA"}, k10), true, "old"},
        HostileCase{"LengthTwoNumbers", LocalHttpServer::WithLengths({"1 0"}, k10), true, "old"},
        HostileCase{"LengthList", LocalHttpServer::WithLengths({"10, 10"}, k10), true, "old"},
        HostileCase{"LengthsAgree", LocalHttpServer::WithLengths({"10", "10"}, k10), false, k10},
        HostileCase{"LengthWithBlanksAndZeros", LocalHttpServer::WithLengths({"0010 \t"}, k10),
                    false, k10},
        HostileCase{"NoLengthClosedInOrder", LocalHttpServer::WithoutLength(k2000), false, k2000},
        // A length beside a transfer coding says nothing of the body: the answer is refused.
        HostileCase{"ChunkedWithItsLength",
                    ChunkedWithLength(LocalHttpServer::Chunked(k4064, 1000), "4064"), true, "old"},
        HostileCase{"ChunkedBeforeItsLength",
                    ChunkedWithLength(LocalHttpServer::Chunked(k4064, 1000), "4064", false), true,
                    "old"},
        HostileCase{"ChunkedWithAShorterLengthAndABrokenChunk",
                    ChunkedWithLength(
                        LocalHttpServer::Chunked(k4064.substr(0, 4063), 4063, "zz\r\n"), "1000"),
                    true, "old"},
        HostileCase{"IdentityCodingWithLength",
                    WithTransferEncoding(LocalHttpServer::Ok(k10), "identity"), true, "old"},
        HostileCase{"ChunkedWithoutLength", LocalHttpServer::Chunked(k4064, 1000), false, k4064},
        HostileCase{"BrokenChunkWithoutLength",
                    LocalHttpServer::Chunked(k4064.substr(0, 4063), 4063, "zz\r\n"), true,
                    k4064.substr(0, 4063)}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.label); });

// The per-packet time-out restarts with every packet; only the overall bound ends a body that
// keeps trickling in.
TEST_F(HttpClientTest, TheOverallBoundEndsATrickleThatNoPacketTimeOutEnds) {
    // Time-outs are read from Clock::Current(), so this test's clock stands in for real time.
    StallClock clock(server);
    ClockScope scope(clock);
    const std::string body(100, 't');
    Response trickle = LocalHttpServer::Ok(body);
    trickle.trickleBytes = 1;
    trickle.trickleMs = 10000;
    server.Serve("/trickle", trickle);
    // A gap of 10000 ms per byte stays below the 300000 ms per-packet time-out, which restarts
    // with each packet. So 100 bytes take at least 100 * 10000 = 1000000 ms and still succeed.
    client.SetTimeOut(300000);

    Get("/trickle");
    EXPECT_EQ(Body(), body);
    EXPECT_GE(clock.Milliseconds(), 1000000);

    // The total bound counts from transferStart_, which Get sets once. About 30 bytes at 10000 ms
    // each fit in 300000 ms, so the second Get fails part-way.
    client.SetTotalTimeOut(300000);
    const std::int64_t start = clock.Milliseconds();
    EXPECT_THROW(Get("/trickle"), EHttpError);
    EXPECT_GT(clock.Milliseconds() - start, 300000);
    EXPECT_GT(client.BytesRecvd(), 0);
    EXPECT_LT(client.BytesRecvd(), 100);
}

TEST_F(HttpClientTest, AStallLongerThanTheTimeOutFails) {
    StallClock clock(server);
    ClockScope scope(clock);
    Response stall = LocalHttpServer::Ok(std::string(5000, 'x'));
    stall.stallAfter = 1000;
    server.Serve("/stall", stall);
    // The stall outlasts 900000 ms; the 1000 bytes already written stay in the file.
    client.SetTimeOut(900000);
    EXPECT_THROW(Get("/stall"), EHttpError);
    EXPECT_EQ(Body(), std::string(1000, 'x'));
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect"}));
}

// Disconnect fires OnDisconnect at once and RunHop stops. With disconnected_ set it skips the
// result checks and closes the request without firing again. Get then fires OnSuccess for status
// 200 and OnDisconnect once more.
TEST_F(HttpClientTest, DisconnectFromAnEventEndsTheTransferWithoutAnError) {
    Response stall = LocalHttpServer::Ok(std::string(5000, 'x'));
    stall.stallAfter = 1000;
    server.Serve("/stall", stall);
    client.OnPacketRecvd = [this] {
        events.push_back("packet " + std::to_string(client.BytesRecvd()));
        client.Disconnect();
    };
    Get("/stall");
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "packet 1000", "disconnect",
                                                "success 200", "disconnect"}));
    EXPECT_EQ(Body(), std::string(1000, 'x'));
    // hopActive_ is false between transfers, so Disconnect returns without firing anything.
    client.Disconnect(); // outside a transfer: nothing
    EXPECT_EQ(events.size(), 5u);
}

// RunHop calls PumpEvents after each poll of at most 20 ms, so this 5 ms timer fires inside Get,
// as a button's handler would.
TEST_F(HttpClientTest, TheApplicationsEventsRunWhileTheClientWaits) {
    Response stall = LocalHttpServer::Ok(std::string(5000, 'x'));
    stall.stallAfter = 10;
    server.Serve("/stall", stall);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [this] {
        if (server.Stalled()) {
            events.push_back("button");
            client.Disconnect();
        }
    });
    timer.start(5);
    Get("/stall");
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "button", "disconnect", "success 200",
                                                "disconnect"}));
}

// The body file is made new, readable by its owner only: what stood at its name is replaced,
// and nothing is written through a link into another file.
TEST_F(HttpClientTest, TheBodyFileIsMadeNewNeverThroughALink) {
    // Each case plants something at the body file's name and then checks that a fresh regular file
    // replaced it.
    const struct {
        const char* label;
        // Makes what stands at the body file's name, given the path of another file.
        std::function<void(const std::string& body, const std::string& elsewhere)> plant;
        // Whether the other file exists beforehand, with "elsewhere" in it.
        bool elsewhereExists;
    } cases[] = {
        {"Nothing", [](const std::string&, const std::string&) {}, true},
        {"AnEarlierFile",
         [](const std::string& body, const std::string&) { WriteFile(body, "earlier"); }, true},
        {"AHardLink",
         [](const std::string& body, const std::string& elsewhere) {
             // With a hard link, writing in place would change the other file; removing the name
             // first leaves it holding "elsewhere" and the new file with one link.
             ASSERT_EQ(::link(elsewhere.c_str(), body.c_str()), 0);
         },
         true},
        {"ASymbolicLink",
         [](const std::string& body, const std::string& elsewhere) {
             ASSERT_EQ(::symlink(elsewhere.c_str(), body.c_str()), 0);
         },
         true},
        {"ADanglingSymbolicLink",
         [](const std::string& body, const std::string& elsewhere) {
             // Creating through a dangling link would make elsewhere.bin appear; the test expects
             // it still to be absent.
             ASSERT_EQ(::symlink(elsewhere.c_str(), body.c_str()), 0);
         },
         false},
    };
    server.Serve("/setup.exe", LocalHttpServer::Ok("installer"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const TempDir other;
        const std::string elsewhere = other / "elsewhere.bin";
        if (c.elsewhereExists) {
            other.Write("elsewhere.bin", "elsewhere");
        }
        ::unlink((dir / "body.bin").c_str());
        c.plant(dir / "body.bin", elsewhere);
        Get("/setup.exe");
        struct stat made {};
        // lstat sees a symbolic link itself rather than its target, so S_ISREG proves no link is
        // left.
        ASSERT_EQ(::lstat((dir / "body.bin").c_str(), &made), 0);
        EXPECT_TRUE(S_ISREG(made.st_mode));
        EXPECT_EQ(made.st_mode & 07777, 0600u);
        EXPECT_EQ(made.st_nlink, 1u);
        EXPECT_EQ(Body(), "installer");
        EXPECT_EQ(other.Exists("elsewhere.bin"), c.elsewhereExists);
        if (c.elsewhereExists) {
            EXPECT_EQ(other.Read("elsewhere.bin"), "elsewhere");
        }
    }
}

TEST_F(HttpClientTest, ARefusedConnectionFailsWithoutEvents) {
    // A port that was just free and has no listener.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets bind pick a free port; closing the socket leaves that port with no listener.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    EXPECT_THROW(
        client.Get(AnsiString("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/")),
        EHttpError);
    // OnConnect waits for the prerequisite callback, which a refused connection never reaches, and
    // no header arrives, so no body file is made.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(dir.Exists("body.bin"));
}

// The body file is closed, and its close checked, before the packet that completes the body is
// announced: the packet event may take the body as complete and hand the file on.
TEST_F(HttpClientTest, TheCompletingPacketIsAnnouncedOnlyOnceTheBodyFileIsClosed) {
    // 150000 bytes come as 65536 + 65536 + 18928; only the last one completes the body.
    const std::string body(150000, 'b');
    FileCallFaultScope calls;
    // Logs every Close of the file layer, placing the close in the event order.
    calls.Observe([this](const FileCallFaultScope::Record& call) {
        if (call.call == fs932::FileCall::Close) {
            events.push_back("close");
        }
    });
    client.OnPacketRecvd = [this] {
        // Without a length BytesTotal is 0, so no packet is ever labelled completing.
        events.push_back(client.BytesRecvd() == client.BytesTotal() ? "packet completing"
                                                                    : "packet");
    };
    const struct {
        const char* label;
        Response response;
        std::vector<std::string> end;
    } cases[] = {
        {"WithLength",
         LocalHttpServer::Ok(body),
         {"packet", "close", "packet completing", "disconnect", "success 200"}},
        // Without a length no packet completes the body: the file is closed at its end.
        {"WithoutLength",
         LocalHttpServer::WithoutLength(body),
         {"packet", "packet", "close", "disconnect", "success 200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        events.clear();
        server.Serve("/setup.exe", c.response);
        Get("/setup.exe");
        EXPECT_EQ(Body(), body);
        ASSERT_GE(events.size(), c.end.size());
        EXPECT_EQ(
            std::vector<std::string>(events.end() - static_cast<long>(c.end.size()), events.end()),
            c.end);
        EXPECT_EQ(std::count(events.begin(), events.end(), "close"), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), "packet completing"),
                  c.response.bodyLength ? 1 : 0);
    }
}

// A write of the body file that fails is a failed transfer, never a complete one.
struct WriteFailureCase {
    const char* label;
    Response response;
    // Makes the condition for the folder of the body file; nothing when it cannot be made
    // here, `skip` then saying why.
    std::function<std::shared_ptr<void>(HttpClient& client, const std::string& folder,
                                        std::string& skip)>
        condition;
    // A button disconnects once half of the body has come.
    bool disconnect = false;
    // Whether the body file was made before the failure.
    bool created = true;
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) {
    *out << c.label;
}

class BodyFileFailureTest : public HttpClientTest,
                            public testing::WithParamInterface<WriteFailureCase> {};

// Each case must throw, and no packet event may see BytesRecvd equal BytesTotal.
TEST_P(BodyFileFailureTest, TheTransferFailsAndItsBodyNeverCountsAsComplete) {
    const WriteFailureCase& c = GetParam();
    const std::string folder = dir.MakeFolder("bodies");
    std::string skip;
    // The returned object keeps the condition in force until the end of the test.
    const std::shared_ptr<void> condition = c.condition(client, folder, skip);
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    ASSERT_TRUE(condition);
    // The body goes into "bodies", so the path that FaultAt watches is the one the client writes.
    client.SetBodyFile(AnsiString(folder + "/body.bin"));
    bool completed = false;
    client.OnPacketRecvd = [&] {
        completed = completed || client.BytesRecvd() == client.BytesTotal();
        // 100000 bytes is about half of the 204800-byte body.
        if (c.disconnect && client.BytesRecvd() >= 100000) {
            client.Disconnect();
        }
    };
    server.Serve("/setup.exe", c.response);
    EXPECT_THROW(Get("/setup.exe"), EHttpError);
    EXPECT_FALSE(completed);
    EXPECT_EQ(std::count(events.begin(), events.end(), "success 200"), 0);
    EXPECT_EQ(client.BodyFileCreated(), c.created);
    // After a Disconnect the connection is still marked open, so the failing close runs
    // closeConnection and logs a second disconnect last.
    EXPECT_EQ(events.back(), "disconnect");
}

// A 64 KiB file-size limit, below the 200 KiB body.
std::shared_ptr<void> Limit(HttpClient&, const std::string&, std::string&) {
    return std::make_shared<FileSizeLimit>(64 * 1024);
}

// A reason from WhyNoPrivateMounts skips the test; a null returned without a reason fails the
// ASSERT_TRUE instead.
std::shared_ptr<void> NoRoom(HttpClient&, const std::string& folder, std::string& skip) {
    skip = WhyNoPrivateMounts();
    if (!skip.empty()) {
        return nullptr;
    }
    auto small = std::make_shared<SmallFileSystem>(folder, 256 * 1024);
    return small->Mounted() && small->LeaveFree(64 * 1024) ? small : nullptr;
}

// Fails the first call of the kind `call` on the body file with `error`, as a failing device
// would.
std::function<std::shared_ptr<void>(HttpClient&, const std::string&, std::string&)>
FaultAt(fs932::FileCall call, int error) {
    // The path matches the "bodies" folder and file name that the test sets for the client.
    return [call, error](HttpClient&, const std::string&, std::string&) {
        return std::make_shared<FileCallFaultScope>(call, "/bodies/body.bin", error);
    };
}

// 200 KiB passes both the 64 KiB limit and the 100000 bytes at which the disconnecting case
// disconnects.
const std::string k200K(200 * 1024, 'w');

// A failed removal or creation happens in CreateNewFile, before bodyMade and bodyFileCreated_ are
// set, so those cases expect no file made; a failed close fails the transfer even after a
// Disconnect.
INSTANTIATE_TEST_SUITE_P(
    Conditions, BodyFileFailureTest,
    testing::Values(
        WriteFailureCase{"ASizeLimit", LocalHttpServer::Ok(k200K), Limit},
        WriteFailureCase{"ASizeLimitWithoutLength", LocalHttpServer::WithoutLength(k200K), Limit},
        WriteFailureCase{"NoRoom", LocalHttpServer::Ok(k200K), NoRoom},
        WriteFailureCase{"NoRoomWithoutLength", LocalHttpServer::WithoutLength(k200K), NoRoom},
        // A close that reports a late write error, as one on a network file system may.
        WriteFailureCase{"AFailedClose", LocalHttpServer::Ok(k200K),
                         FaultAt(fs932::FileCall::Close, EIO)},
        WriteFailureCase{"AFailedCloseWithoutLength", LocalHttpServer::WithoutLength(k200K),
                         FaultAt(fs932::FileCall::Close, EIO)},
        WriteFailureCase{"AFailedCloseAfterADisconnect", LocalHttpServer::Ok(k200K),
                         FaultAt(fs932::FileCall::Close, EIO), true},
        // A removal that fails leaves what stood at the name, which the creation would refuse.
        WriteFailureCase{"AFailedRemoval", LocalHttpServer::Ok(k200K),
                         FaultAt(fs932::FileCall::Remove, EACCES), false, false},
        WriteFailureCase{"AFailedCreation", LocalHttpServer::Ok(k200K),
                         FaultAt(fs932::FileCall::Create, ENOSPC), false, false},
        WriteFailureCase{"AFailedWrite", LocalHttpServer::Ok(k200K),
                         FaultAt(fs932::FileCall::Write, EIO)}),
    [](const testing::TestParamInfo<WriteFailureCase>& info) {
        // The label becomes the name of the test instance.
        return std::string(info.param.label);
    });

} // namespace
