#pragma once

#include <string>

namespace orbit::server {

// Result codes the service answers with (the client's table of codes).
namespace rc {
constexpr int Ok = 0;
constexpr int InvalidPassword = 1;
constexpr int InvalidUser = 2;
constexpr int UserExists = 3;
constexpr int InvalidToken = 4;
constexpr int BadPassword = 5;
constexpr int MissingParameter = 6;
constexpr int TokenExpired = 7;
constexpr int EmptyData = 8;
constexpr int NotRegistered = 10;
constexpr int InvalidCode = 11;
constexpr int InvalidType = 16;
constexpr int ServerFailure = -1;
constexpr int UnknownRequest = -3;
constexpr int LookupFault = -6;
} // namespace rc

// One answer: the result code and the payload as JSON text, spliced into {"rc": …, "data": …}.
struct ApiResult {
    int rc = rc::Ok;
    std::string data = "null";

    static ApiResult fail(int code) { return ApiResult{code, "null"}; }
};

} // namespace orbit::server
