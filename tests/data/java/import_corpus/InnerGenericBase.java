package corpus;

import java.util.HashMap;
import java.util.Map;

public class InnerGenericBase<K, V> extends HashMap<K, V> implements Map<K, V> {
  private static final long serialVersionUID = 1L;

  public V getOr(K key, V other) {
    V v = get(key);
    return v == null ? other : v;
  }
}
