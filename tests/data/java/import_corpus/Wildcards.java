package corpus;

import java.util.Collection;
import java.util.List;
import java.util.Map;

public class Wildcards {
  Map<String, List<? extends Number>> numbers;
  List<? super Integer> sink;
  Map<String, Map<String, List<Integer>>> deep;

  double sum(Collection<? extends Number> values) {
    double s = 0;
    for (Number n : values) s += n.doubleValue();
    return s;
  }

  void fill(List<? super Integer> out, int n) {
    for (int i = 0; i < n; i++) out.add(i);
  }
}
