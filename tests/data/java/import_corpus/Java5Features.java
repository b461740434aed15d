package corpus;

import java.util.ArrayList;
import java.util.List;

public class Java5Features {
  List<Integer> boxed = new ArrayList<Integer>();

  int sum() {
    int s = 0;
    for (Integer i : boxed) {
      s += i;
    }
    return s;
  }

  @SafeVarargs
  final <T> List<T> listOf(T... items) {
    List<T> out = new ArrayList<T>();
    for (T t : items) out.add(t);
    return out;
  }
}
