// Whether an output's name holds something that a run would replace: the test made before
// the question, and what it leaves open for the question.
#pragma once

namespace cellfit {

// What the existence test found at an output's name.
enum class Existence : unsigned char {
    Absent,  // nothing there (ENOENT)
    Present, // something there to be written
    Refused, // the test failed for another reason, in `error`
};

struct ExistenceTest {
    Existence found;
    int handle; // a regular file opened for reading and writing, or -1
    int error;  // errno of a refused test, or 0
};

// The existence test of `path`, links followed. A file is opened for reading and writing,
// and its handle kept in the result; a FIFO, a device or a socket is only checked for the
// right to write, since opening one has effects of its own (a FIFO's reader would see the
// end of its input).
ExistenceTest testOutput(const char* path);

// Closes the handle the existence test opened, if it opened one.
void closeTestHandle(int handle);

} // namespace cellfit
