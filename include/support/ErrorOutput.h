#ifndef MODALCHECK_ERROROUTPUT_H
#define MODALCHECK_ERROROUTPUT_H

#include <string>

// Standard error as a run writes to it: each message goes there at once and, while a run keeps
// them (for the error text of its JSON object), into that text as well. Never throws: without
// memory for the kept copy the message is still written.
class ErrorOutput {
  public:
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void put(const char* text);
    static void keepIn(std::string* kept); // null: nothing is kept from now on

  private:
    static std::string* keeping;
};

#endif
