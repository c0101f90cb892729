// content_report: what a content folder holds and which rules of the game it exercises.
#include <iostream>
#include <string>

#include "ContentReport.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::cerr << "usage: content_report <content folder>\n"
                 "Prints the colour counts and shields per age, the effects, conditions and targets used,\n"
                 "the cost curves per age and the coverage of the powers. Exit code 0 when every power\n"
                 "kind is covered, 1 when one is missing, 2 when the content does not load.\n";
    return argc == 2 ? 0 : 2;
  }
  return Tarvo::RunContentReport(argv[1], std::cout, std::cerr);
}
