package corpus;

import java.util.ArrayList;
import java.util.List;

public class Generics<T extends Comparable<? super T>> {
  private List<T> items = new ArrayList<>();

  public <U> Generics(U u) {
    items = new ArrayList<T>();
  }

  public static <K, V extends List<K>> V first(V list) {
    return list;
  }

  public T max() {
    T best = null;
    for (T t : items) {
      if (best == null || t.compareTo(best) > 0) best = t;
    }
    return best;
  }

  <E extends Exception> void fail(E e) throws E {
    throw e;
  }
}
