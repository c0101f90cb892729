// gamedata_check: loads a content folder, checks it and prints the number of assets of each kind.
#include <iostream>
#include <string>

#include "GameDataCheck.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::cerr << "usage: gamedata_check <content folder>\n"
                 "Loads every JSON file of the folder as one content load, refuses dangling or mistyped\n"
                 "references and broken content rules (naming the file, the asset and the field), and\n"
                 "prints the number of assets of each kind.\n";
    return argc == 2 ? 0 : 2;
  }
  Tarvo::GameDataCheck check;
  return check.Run(argv[1], std::cout, std::cerr);
}
