#pragma once
// The rule by which the reply of a web upload reports a failure.

#include <string>

// Whether an upload's reply, its lines joined each with "\n", reports the failure code: a "-1940"
// in it, and a '-' among its first six characters or a reply of 200 characters or more.
bool UploadReplyReportsFailure(const std::string& reply);
