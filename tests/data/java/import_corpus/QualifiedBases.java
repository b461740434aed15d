package corpus;

import java.util.Map;

/**
 * A pair named through its outer type, with bases from another package.
 */
@SuppressWarnings("serial")
public class QualifiedBases<K, V> extends java.util.AbstractMap<K, V> implements Map.Entry<K, V>, java.io.Serializable {
  private final K key;
  private V value;

  QualifiedBases(K key, V value) {
    this.key = key;
    this.value = value;
  }

  public K getKey() { return key; }

  public V getValue() { return value; }

  public V setValue(V v) { V old = value; value = v; return old; }

  @Override
  public java.util.Set<Map.Entry<K, V>> entrySet() { return java.util.Collections.emptySet(); }
}
