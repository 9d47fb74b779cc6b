#pragma once

// The figures a benchmark prints, one "name: value" line each, beside the goal the figure is
// to meet and the figure of the last release (bench/baseline), with a warning for each figure
// that got more than 30 % worse than that.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class Figures {
 public:
  // A figure for which less is better, with the most it may be to meet its goal, if it has one.
  void Add(const std::string& name, double value, int decimals,
           std::optional<double> goal = std::nullopt);
  // A figure for which more is better.
  void AddMoreIsBetter(const std::string& name, double value, int decimals);

  // Figures that the baseline lacks, or that were not measured (nan), are only printed.
  void Print(const std::map<std::string, double>& baseline) const;

 private:
  struct Figure {
    std::string name;
    double value;
    int decimals;
    std::optional<double> goal;
    bool moreIsBetter;
  };
  std::vector<Figure> figures_;
};

// The "name: value" lines of a file; '#' starts a comment. None when there is no such file.
std::map<std::string, double> ReadBaseline(const std::string& path);

}  // namespace bench
